// The root of the program's class tree.
#pragma once

namespace platform {

class CObject {
 public:
  virtual ~CObject() = default;
};

}  // namespace platform

using platform::CObject;
