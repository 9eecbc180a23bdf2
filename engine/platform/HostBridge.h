#pragma once
// The bridge to host classes (what JNI is on a phone): the game calls methods of host classes
// by class name and method name, with text, integer, boolean and activity arguments, and gets a
// boolean, integer, text or host object back. Hosts (desktop stand-ins in hosts/, fakes in tests)
// register their classes by name, "com.velnor.stagead.ADUtil" style.
//
//   bool ready = HostBridge::Current().CallStatic<bool>("com.velnor.stagead.ADUtil", "isJiliReady");
//   HostBridge::Current().CallStatic("com.velnor.stagead.ADUtil", "init", HostBridge::Current().currentActivity());
//
// A missing class or method, a result of another type, or a host method that throws is logged
// as an error and answers the default (false, 0, "", null). Calls are made on the main thread.
//
// Hosts answer by calling a named method on a named object (SendMessage), from any thread, through
// a HostMessenger: the message is posted to the main-thread dispatcher and delivered in the next
// frame, in posting order.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

class MainThreadDispatcher;
class World;

// A host method's failure, as CallThrowing passes it on.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The handle of the app's activity, passed to hosts that need it ("init").
struct HostActivity {
  int id = 0;
  bool operator==(const HostActivity&) const = default;
};

class HostObject;
using HostObjectRef = std::shared_ptr<HostObject>;
using HostValue = std::variant<std::monostate, bool, int, std::string, HostActivity, HostObjectRef>;
using HostArgs = std::vector<HostValue>;

// A host class (its static methods) or a host instance (its methods).
class HostObject {
 public:
  using Method = std::function<HostValue(const HostArgs&)>;
  explicit HostObject(std::string name = "") : name_(std::move(name)) {}
  virtual ~HostObject() = default;
  // Defines (or replaces) a method. Main thread.
  void Define(const std::string& method, Method fn) { methods_[method] = std::move(fn); }
  bool Has(const std::string& method) const { return methods_.count(method) > 0; }
  const std::string& name() const { return name_; }
  const Method* Find(const std::string& method) const;

 private:
  std::string name_;
  std::map<std::string, Method> methods_;
};

// Sends messages from host threads to the main thread. Copyable; any thread.
class HostMessenger {
 public:
  explicit HostMessenger(std::shared_ptr<MainThreadDispatcher> dispatcher) : dispatcher_(std::move(dispatcher)) {}
  // Delivers SendMessage(objectName, method, text) on the main thread in a later frame.
  void SendMessage(const std::string& objectName, const std::string& method, const std::string& text) const;

 private:
  std::shared_ptr<MainThreadDispatcher> dispatcher_;
};

class HostBridge {
 public:
  explicit HostBridge(std::shared_ptr<MainThreadDispatcher> dispatcher);
  static HostBridge& Current();

  void RegisterClass(const std::string& className, HostObjectRef hostClass);
  void UnregisterClass(const std::string& className);
  bool HasClass(const std::string& className) const { return classes_.count(className) > 0; }
  HostObjectRef FindClass(const std::string& className) const;

  template <class R = void, class... A>
  R CallStatic(const std::string& className, const std::string& method, A&&... args) {
    return Convert<R>(className + "." + method, Invoke(FindClassLogged(className), className, method,
                                                       HostArgs{ToHost(std::forward<A>(args))...}));
  }
  template <class R = void, class... A>
  R Call(const HostObjectRef& object, const std::string& method, A&&... args) {
    const std::string who = object ? object->name() : std::string("null");
    return Convert<R>(who + "." + method, Invoke(object, who, method, HostArgs{ToHost(std::forward<A>(args))...}));
  }

  // The same call, but a host method that throws passes the failure on as a HostError with
  // its message (what a JNI call's exception is to its caller), for callers that log it in
  // their own words. A missing class or method is still logged and answers the default.
  template <class R = void, class... A>
  R CallThrowing(const HostObjectRef& object, const std::string& method, A&&... args) {
    const std::string who = object ? object->name() : std::string("null");
    return Convert<R>(who + "." + method,
                      Invoke(object, who, method, HostArgs{ToHost(std::forward<A>(args))...}, /*rethrow=*/true));
  }

  // The app's activity handle.
  HostActivity currentActivity() const { return HostActivity{1}; }
  HostMessenger messenger() const { return HostMessenger(dispatcher_); }

 private:
  static HostValue ToHost(const char* s) { return std::string(s ? s : ""); }
  static HostValue ToHost(std::string s) { return s; }
  static HostValue ToHost(bool b) { return b; }
  static HostValue ToHost(int i) { return i; }
  static HostValue ToHost(HostActivity a) { return a; }
  static HostValue ToHost(HostObjectRef o) { return o; }

  HostObjectRef FindClassLogged(const std::string& className) const;
  HostValue Invoke(const HostObjectRef& target, const std::string& who, const std::string& method, const HostArgs& args,
                   bool rethrow = false);
  static void WrongType(const std::string& call, const char* expected);

  template <class R>
  static R Convert(const std::string& call, const HostValue& v) {
    if constexpr (std::is_void_v<R>) {
      return;
    } else {
      if (std::holds_alternative<std::monostate>(v)) return R{};
      if (const R* r = std::get_if<R>(&v)) return *r;
      WrongType(call, typeid(R).name());
      return R{};
    }
  }

  std::shared_ptr<MainThreadDispatcher> dispatcher_;
  std::map<std::string, HostObjectRef> classes_;
};

// Attaches a HostBridge (posting to the world's dispatcher) to the world.
HostBridge* InstallHostBridge(World& world);

// Argument access for host methods: the i-th argument as T, or `fallback` when absent or of
// another type.
template <class T>
T HostArg(const HostArgs& args, size_t i, T fallback = T{}) {
  if (i >= args.size()) return fallback;
  const T* v = std::get_if<T>(&args[i]);
  return v ? *v : fallback;
}
