/* The floor for the time to a first screen: a minimal C program that takes the terminal the
 * way the editor does (raw mode, alternate screen), draws a top and a bottom row in one write
 * and waits for a key. The terminal output bench starts it beside the editor in one run. */
#include <stdio.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

int main(void) {
  struct termios saved, raw;
  if (tcgetattr(0, &saved) != 0) return 1;
  raw = saved;
  cfmakeraw(&raw);
  tcsetattr(0, TCSANOW, &raw);
  char screen[512];
  int n = snprintf(screen, sizeof screen,
                   "\x1b[?1049h\x1b[?25l\x1b[2J\x1b[H\x1b[30;47m minimal first screen\x1b[K"
                   "\x1b[25;1H minimal status line\x1b[K\x1b[0m");
  if (write(1, screen, (size_t)n) != n) return 1;
  char key;
  ssize_t got = read(0, &key, 1);
  (void)got;
  static const char leave[] = "\x1b[?25h\x1b[?1049l";
  if (write(1, leave, strlen(leave)) < 0) return 1;
  tcsetattr(0, TCSANOW, &saved);
  return 0;
}
