#include "tests/support/AllocationProbe.h"

#if defined(__SANITIZE_ADDRESS__)

bool AllocationProbe::Available() { return false; }
void AllocationProbe::Arm(bool) {}
void AllocationProbe::Disarm() {}
long AllocationProbe::Count() { return 0; }
std::size_t AllocationProbe::Bytes() { return 0; }
std::string AllocationProbe::FirstCallSite() { return {}; }

#else

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

constexpr int kStackDepth = 48;

struct ThreadProbe {
  bool armed;
  bool keepCallSite;
  bool inside;  // taking a backtrace, which may allocate itself
  long count;
  std::size_t bytes;
  int depth;
  void* stack[kStackDepth];
};

constinit thread_local ThreadProbe probe{};

void Note(std::size_t size) {
  if (!probe.armed || probe.inside) return;
  ++probe.count;
  probe.bytes += size;
  if (probe.count == 1 && probe.keepCallSite) {
    probe.inside = true;
    probe.depth = ::backtrace(probe.stack, kStackDepth);
    probe.inside = false;
  }
}

// One frame of the kept stack: the function, where it is, and, for the executable itself, the
// address addr2line takes.
struct Frame {
  std::string name;  // "?" when the dynamic symbols do not name it
  std::string where;  // "module+0xoffset"
  std::uintptr_t fileAddress = 0;  // in the executable's file; 0 in another module
  std::string Text() const { return name + " (" + where + ")"; }
};

std::string Demangled(const char* symbol) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(symbol, nullptr, nullptr, &status),
                                                        &std::free);
  return status == 0 ? demangled.get() : symbol;
}

Frame Describe(void* returnAddress, std::uintptr_t executableBase) {
  Frame frame{"?", "?", 0};
  Dl_info info{};
  void* entry = nullptr;
  // A return address: the call itself is the byte before it.
  const auto at = reinterpret_cast<std::uintptr_t>(returnAddress) - 1;
  if (::dladdr1(reinterpret_cast<void*>(at), &info, &entry, RTLD_DL_SYMENT) == 0) return frame;
  const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
  const auto start = reinterpret_cast<std::uintptr_t>(info.dli_saddr);
  // dladdr names the nearest exported symbol below the address, which for a function the
  // module does not export is some other function: only trust it inside the symbol.
  if (info.dli_sname != nullptr && symbol != nullptr && at >= start && at < start + symbol->st_size)
    frame.name = Demangled(info.dli_sname);
  std::string_view module = info.dli_fname != nullptr ? info.dli_fname : "?";
  module = module.substr(module.find_last_of('/') + 1);
  const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  char offset[32];
  std::snprintf(offset, sizeof offset, "+0x%zx", static_cast<std::size_t>(at - base));
  frame.where = std::string(module) + offset;
  if (base == executableBase) {
    // A position-independent executable's file addresses start at 0, a fixed one's where it loads.
    const bool positionIndependent = reinterpret_cast<const ElfW(Ehdr)*>(base)->e_type == ET_DYN;
    frame.fileAddress = positionIndependent ? at - base : at;
  }
  return frame;
}

// Functions the executable does not export (lambdas, functions of an unnamed namespace) are
// named from its full symbol table by addr2line, when it is installed.
void NameLocalFunctions(std::vector<Frame>& frames) {
  static std::unordered_map<std::uintptr_t, std::string> named;  // what addr2line said before
  for (Frame& frame : frames) {
    if (frame.name != "?" || frame.fileAddress == 0) continue;
    if (const auto known = named.find(frame.fileAddress); known != named.end()) frame.name = known->second;
  }
  // The executable's own path: /proc/self/exe would be addr2line's in the child.
  char executable[4096];
  const ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
  if (length <= 0) return;
  executable[length] = '\0';
  std::string command = "addr2line -f -C -e '";
  for (const char* c = executable; *c != '\0'; ++c) {
    if (*c == '\'')
      command.append("'\\''");
    else
      command.push_back(*c);
  }
  command += "'";
  std::vector<Frame*> asked;
  for (Frame& frame : frames) {
    if (frame.name != "?" || frame.fileAddress == 0 || named.contains(frame.fileAddress)) continue;
    char address[32];
    std::snprintf(address, sizeof address, " 0x%zx", static_cast<std::size_t>(frame.fileAddress));
    command += address;
    asked.push_back(&frame);
  }
  if (asked.empty()) return;
  command += " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return;
  char line[4096];
  // Two lines per address: the function, then its file and line.
  for (std::size_t i = 0; i < asked.size() && std::fgets(line, sizeof line, pipe) != nullptr; ++i) {
    line[std::strcspn(line, "\n")] = '\0';
    const bool unknown = line[0] == '\0' || std::strcmp(line, "??") == 0;
    const std::string name = unknown ? std::string(1, '?') : std::string(line);
    asked[i]->name = name;
    named[asked[i]->fileAddress] = name;
    if (std::fgets(line, sizeof line, pipe) == nullptr) break;
  }
  ::pclose(pipe);
}

// The function's qualified name in a demangled frame: what stands before its parameter list,
// without the return type a template function's name begins with.
std::string_view QualifiedName(std::string_view frame) {
  int depth = 0;
  std::size_t nameStart = 0;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    const char c = frame[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth != 0) continue;
    if (c == ' ' && !frame.substr(0, i).ends_with("operator")) nameStart = i + 1;
    if (c == '(' && i > nameStart) return frame.substr(nameStart, i - nameStart);
  }
  return frame;
}

bool IsAllocatorEntry(std::string_view frame) {
  for (std::string_view name : {"malloc ", "calloc ", "realloc ", "aligned_alloc ", "posix_memalign "}) {
    if (frame.starts_with(name)) return true;
  }
  return false;
}

// operator new and the standard library's containers and function wrappers are not the call
// site: the code that used them is. A function wrapper around one of our lambdas is that lambda.
bool IsLibraryFrame(std::string_view frame) {
  const std::string_view name = QualifiedName(frame);
  if (name.find("{lambda") != std::string_view::npos) return false;
  return name.starts_with("operator new") || name.starts_with("std::") || name.starts_with("__gnu_cxx::");
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) {
  Note(size);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Note(count * size);
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
  Note(size);
  return __libc_realloc(pointer, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Note(size);
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  Note(size);
  void* memory = __libc_memalign(alignment, size);
  if (memory == nullptr) return ENOMEM;
  *out = memory;
  return 0;
}
}

bool AllocationProbe::Available() { return true; }

void AllocationProbe::Arm(bool keepCallSite) {
  // The first backtrace loads the unwinder, which allocates: do it before counting.
  void* warm[1];
  ::backtrace(warm, 1);
  probe.count = 0;
  probe.bytes = 0;
  probe.depth = 0;
  probe.keepCallSite = keepCallSite;
  probe.armed = true;
}

void AllocationProbe::Disarm() { probe.armed = false; }

long AllocationProbe::Count() { return probe.count; }

std::size_t AllocationProbe::Bytes() { return probe.bytes; }

std::string AllocationProbe::FirstCallSite() {
  const bool wasArmed = probe.armed;
  probe.armed = false;
  Dl_info self{};
  ::dladdr(reinterpret_cast<void*>(&AllocationProbe::Available), &self);
  std::vector<Frame> frames;
  for (int i = 0; i < probe.depth; ++i)
    frames.push_back(Describe(probe.stack[i], reinterpret_cast<std::uintptr_t>(self.dli_fbase)));
  NameLocalFunctions(frames);
  // The probe's own frames end at the allocator entry point (which the dynamic symbols name);
  // the library's follow it.
  std::size_t first = 0;
  for (std::size_t i = 0; i < frames.size() && i < 4; ++i) {
    if (IsAllocatorEntry(frames[i].Text())) first = i + 1;
  }
  while (first < frames.size() && IsLibraryFrame(frames[first].Text())) ++first;
  std::string site;
  for (std::size_t i = first; i < frames.size() && i < first + 8; ++i)
    site += (i == first ? "" : "\n    called from ") + frames[i].Text();
  probe.armed = wasArmed;
  return site;
}

#endif
