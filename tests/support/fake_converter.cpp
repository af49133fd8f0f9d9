// A stand-in for the converter in tests. What it does is chosen by the name it is
// called by (the converter is started with an empty environment, so a test links this
// program under a telling name), or, when called as fake_converter, by its first
// argument:
//   play FILE   writes the recorded error output in FILE, one chunk per read: chunks
//               are separated by lines "@@"; each is written at once, and the next one
//               only after the reader has taken the last
//   exit N      ends with exit status N
//   report      writes its environment size and arguments, one per line, to stderr
//   hang        writes nothing and never ends
// Called like the converter ("-i INPUT ... OUTPUT"), the name chooses:
//   convert     copies INPUT to OUTPUT, reports a duration and a time, exits 0
//   fail        writes half of INPUT to OUTPUT and exits 1
//   nooutput    writes nothing and exits 0
//   empty       creates an empty OUTPUT and exits 0
//   hang        writes half of INPUT to OUTPUT and then waits silently for ever
//   plant       puts a symbolic link to the file "victim" beside OUTPUT in OUTPUT's place
//               (as someone else who writes in the folder could), then copies INPUT to
//               OUTPUT and exits 0
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

void write_error_output(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t count = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (count <= 0) {
      std::exit(9);
    }
    done += static_cast<std::size_t>(count);
  }
}

// Waits until the reader has taken everything written so far, for at most 10 s.
void wait_until_read() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int pending = 0;
  while (::ioctl(STDERR_FILENO, FIONREAD, &pending) == 0 && pending > 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

[[noreturn]] void hang() {
  for (;;) {
    ::pause();
  }
}

int play(const std::string& path) {
  std::istringstream lines(read_file(path));
  std::string line;
  std::string chunk;
  while (std::getline(lines, line)) {
    if (line == "@@") {
      write_error_output(chunk);
      wait_until_read();
      chunk.clear();
    } else {
      chunk += line + "\n";
    }
  }
  write_error_output(chunk);
  return 0;
}

int report(const std::vector<std::string>& args) {
  std::size_t environment = 0;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    ++environment;
  }
  std::string text = "env=" + std::to_string(environment) + "\n";
  for (const std::string& arg : args) {
    text += "arg=" + arg + "\n";
  }
  write_error_output(text);
  return 0;
}

int convert(const std::string& mode, const std::vector<std::string>& args) {
  std::string input;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "-i") {
      input = args[i + 1];
    }
  }
  const std::string output = args.back();
  const std::string content = read_file(input);
  if (mode == "convert") {
    write_error_output("  Duration: 00:00:10.00, start: 0.000000, bitrate: 64 kb/s\n");
    write_file(output, content);
    write_error_output("size=      1kB time=00:00:10.00 bitrate=  1.0kbits/s\n");
    return 0;
  }
  if (mode == "fail") {
    write_file(output, content.substr(0, content.size() / 2));
    write_error_output("Conversion failed!\n");
    return 1;
  }
  if (mode == "empty") {
    write_file(output, "");
    return 0;
  }
  if (mode == "hang") {
    write_file(output, content.substr(0, content.size() / 2));
    hang();
  }
  if (mode == "plant") {
    // The output may be a path that leads to an open file; its name in the folder is
    // what the link takes.
    std::string named(4096, '\0');
    const ssize_t length = ::readlink(output.c_str(), named.data(), named.size());
    named.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    if (named.empty()) {
      named = output;
    }
    const std::string victim = named.substr(0, named.rfind('/') + 1) + "victim";
    if (::unlink(named.c_str()) != 0 || ::symlink(victim.c_str(), named.c_str()) != 0) {
      return 3;
    }
    write_file(output, content);
    return 0;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argv[0];
  mode = mode.substr(mode.rfind('/') + 1);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (mode == "fake_converter") {
    if (args.empty()) {
      return 2;
    }
    mode = args.front();
    args.erase(args.begin());
  }
  if (mode == "play" && args.size() == 1) {
    return play(args[0]);
  }
  if (mode == "exit" && args.size() == 1) {
    return std::atoi(args[0].c_str());
  }
  if (mode == "report") {
    return report(args);
  }
  if (args.size() >= 3 && args[0] == "-i") {
    return convert(mode, args);
  }
  if (mode == "hang") {
    hang();
  }
  return 2;
}
