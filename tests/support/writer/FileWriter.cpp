// A small program that writes one file whole, as the program's documents do. "file-writer TARGET
// SOURCE" reads the bytes of SOURCE; then, for each line read from its input, a forked child writes
// them to TARGET through FileReplace. It answers each line with the child's process id, and then
// with its wait status once the child ended. The saving tests kill the children at random moments;
// a child of this small process starts in a moment, where a whole program would take a while.

#include "platform/FileReplace.h"

#include <QFile>
#include <QString>

#include <sys/wait.h>
#include <unistd.h>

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
    if (child == 0)
      _exit(FileReplace::write(target, bytes, nullptr) ? 0 : 1);
    std::cout << child << std::endl;
    int status = 0;
    waitpid(child, &status, 0);
    std::cout << status << std::endl;
  }
  return 0;
}
