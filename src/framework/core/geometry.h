/*
 * Value types for cell positions and extents. Point adds and subtracts as a vector, while Rect
 * moves, grows, intersects and unites in place and returns itself for chaining.
 */
#pragma once
// Points and rectangles in cells. A rectangle's b corner is exclusive.

#include <algorithm>
#include <cstdint>

namespace xot {

struct Point {
  int x = 0;
  int y = 0;
  friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
  Point& operator+=(Point o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Point& operator-=(Point o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  bool operator==(const Point&) const = default;
};

struct Rect {
  Point a;
  Point b;
  Rect() = default;
  Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  Rect(Point p, Point q) : a(p), b(q) {}

  Rect& move(int dx, int dy) {
    a.x += dx;
    a.y += dy;
    b.x += dx;
    b.y += dy;
    return *this;
  }
  // Each side moves by dx or dy: (2,2)-(5,5) grown by 1 becomes (1,1)-(6,6). Negative values
  // shrink it.
  Rect& grow(int dx, int dy) {
    a.x -= dx;
    a.y -= dy;
    b.x += dx;
    b.y += dy;
    return *this;
  }
  // Disjoint rectangles leave a past b, which empty() reports.
  Rect& intersect(const Rect& r) {
    a.x = std::max(a.x, r.a.x);
    a.y = std::max(a.y, r.a.y);
    b.x = std::min(b.x, r.b.x);
    b.y = std::min(b.y, r.b.y);
    return *this;
  }
  Rect& unite(const Rect& r) {
    a.x = std::min(a.x, r.a.x);
    a.y = std::min(a.y, r.a.y);
    b.x = std::max(b.x, r.b.x);
    b.y = std::max(b.y, r.b.y);
    return *this;
  }
  // Rect(0,0,10,5) contains (9,4) but not (10,4).
  bool contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
  bool empty() const { return a.x >= b.x || a.y >= b.y; }
  int width() const { return b.x - a.x; }
  int height() const { return b.y - a.y; }
  bool operator==(const Rect&) const = default;
};

}  // namespace xot
