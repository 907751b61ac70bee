#pragma once
// What an automation client may ask of the window that shows a label (ILabel's window requests):
// a new function, the properties of an object or a function, and deleting an object or a function.
// The design view takes them; a label without such a window answers every request with false.

class LabelWindowRequests {
public:
  enum Request { kNewFunction = 1425, kObjectProperties, kFunctionProperties, kDeleteObject, kDeleteFunction };

  // Acts on the request for the object or function of that ID; true when the window took it.
  virtual bool TakeRequest(Request request, int id) = 0;

protected:
  ~LabelWindowRequests() = default;
};
