// A small program that writes one file whole, as the program's documents do. "file-writer TARGET
// SOURCE" reads the bytes of SOURCE; then, for each line read from its input, a forked child writes
// them to TARGET through FileReplace. The child stops itself before it writes: the program answers
// the line with the child's process id once the child has stopped, and then with its wait status
// once it ended. The saving tests kill the stopped child, or continue it (SIGCONT) and kill it at a
// moment of the write; a child of this small process starts in a moment, where a whole program
// would take a while.

#include "platform/FileReplace.h"

#include <QFile>
#include <QString>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3)
    return 2;
  QFile source(QString::fromLocal8Bit(argv[2]));
  if (!source.open(QIODevice::ReadOnly))
    return 2;
  const QByteArray bytes = source.readAll();
  const QString target = QString::fromLocal8Bit(argv[1]);
  for (std::string line; std::getline(std::cin, line);) {
    const pid_t child = fork();
    if (child < 0)
      return 1;
    if (child == 0) {
      raise(SIGSTOP);
      _exit(FileReplace::write(target, bytes, nullptr) ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status))
      return 1;
    std::cout << child << std::endl;
    waitpid(child, &status, 0);
    std::cout << status << std::endl;
  }
  return 0;
}
