// The host-to-engine protocol as compiled: its method type encodings are the wire contract with
// the host.
#import <Foundation/Foundation.h>

#include <objc/runtime.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "mac/src/TAVHtmlEngineIpcClientProtocol.h"

namespace {

using Method = std::pair<std::string, std::string>;

// In declaration order.
const std::vector<Method> kClientProtocol = {
    {"terminate", "v16@0:8"},
    {"resizeBrowser:", "v32@0:8{CGSize=dd}16"},
    {"mouseUp:clickCount:modifierFlags:screenPoint:", "v60@0:8{CGPoint=dd}16i32Q36{CGPoint=dd}44"},
    {"mouseDown:clickCount:modifierFlags:screenPoint:",
     "v60@0:8{CGPoint=dd}16i32Q36{CGPoint=dd}44"},
    {"mouseMoved:modifierFlags:screenPoint:", "v56@0:8{CGPoint=dd}16Q32{CGPoint=dd}40"},
    {"mouseDragged:modifierFlags:screenPoint:", "v56@0:8{CGPoint=dd}16Q32{CGPoint=dd}40"},
    {"mouseEntered:modifierFlags:screenPoint:", "v56@0:8{CGPoint=dd}16Q32{CGPoint=dd}40"},
    {"mouseExited:modifierFlags:screenPoint:", "v56@0:8{CGPoint=dd}16Q32{CGPoint=dd}40"},
    {"rightMouseUp:clickCount:modifierFlags:screenPoint:",
     "v60@0:8{CGPoint=dd}16i32Q36{CGPoint=dd}44"},
    {"rightMouseDown:clickCount:modifierFlags:screenPoint:",
     "v60@0:8{CGPoint=dd}16i32Q36{CGPoint=dd}44"},
    {"rightMouseDragged:modifierFlags:screenPoint:", "v56@0:8{CGPoint=dd}16Q32{CGPoint=dd}40"},
    {"otherMouseUp:clickCount:modifierFlags:screenPoint:",
     "v60@0:8{CGPoint=dd}16i32Q36{CGPoint=dd}44"},
    {"otherMouseDown:clickCount:modifierFlags:screenPoint:",
     "v60@0:8{CGPoint=dd}16i32Q36{CGPoint=dd}44"},
    {"otherMouseDragged:modifierFlags:screenPoint:", "v56@0:8{CGPoint=dd}16Q32{CGPoint=dd}40"},
    {"scrollWheel:deltaX:deltaY:modifierFlags:screenPoint:",
     "v64@0:8{CGPoint=dd}16f32f36Q40{CGPoint=dd}48"},
    {"keyDown:character:characterIgnoringModifiers:modifierFlags:", "B36@0:8i16S20S24Q28"},
    {"keyUp:character:characterIgnoringModifiers:modifierFlags:", "B36@0:8i16S20S24Q28"},
    {"becomeFirstResponder", "v16@0:8"},
    {"resignFirstResponder", "v16@0:8"},
    {"selectAll:", "v24@0:8@16"},
    {"copy:", "v24@0:8@16"},
    {"cut:", "v24@0:8@16"},
    {"paste:", "v24@0:8@16"},
    {"delete:", "v24@0:8@16"},
    {"undo:", "v24@0:8@16"},
    {"draggingSession:sourceOperationMaskForDraggingContext:", "Q32@0:8@16q24"},
    {"draggedImage:endedAt:operation:", "v48@0:8@16{CGPoint=dd}24Q40"},
    {"draggingEntered:operation:pasteboard:modifierFlags:", "Q56@0:8{CGPoint=dd}16Q32@40Q48"},
    {"draggingExited", "v16@0:8"},
    {"draggingUpdated:operation:modifierFlags:", "Q48@0:8{CGPoint=dd}16Q32Q40"},
    {"prepareForDragOperation:", "c24@0:8@16"},
    {"performDragOperation:modifierFlags:", "c40@0:8{CGPoint=dd}16Q32"},
    {"pasteboard:provideDataForType:", "v32@0:8@16@24"},
    {"namesOfPromisedFilesDroppedAtDestination:", "@24@0:8@16"},
    {"HandleKeyEventBeforeTextInputClient:", "v24@0:8@16"},
    {"HandleKeyEventAfterTextInputClient:", "v24@0:8@16"},
    {"keyDown:", "v24@0:8@16"},
    {"backingScaleFactorChanged:", "v20@0:8f16"},
    {"menuEnabledForSelector:", "c24@0:8:16"},
    {"callJavaScript:params:", "v32@0:8@16@24"},
};

// The text-input client messages the protocol adopts, as the platform declares them. On macOS
// BOOL is "c" and NSRect and NSPoint are CGRect and CGPoint; GNUstep has its own BOOL ("C"),
// NSRect and NSPoint, of the same size and layout.
const std::vector<std::pair<std::string, std::string>> kTextInputClient = {
    {"insertText:replacementRange:", "v40@0:8@16{_NSRange=QQ}24"},
    {"doCommandBySelector:", "v24@0:8:16"},
    {"setMarkedText:selectedRange:replacementRange:", "v56@0:8@16{_NSRange=QQ}24{_NSRange=QQ}40"},
    {"unmarkText", "v16@0:8"},
    {"selectedRange", "{_NSRange=QQ}16@0:8"},
    {"markedRange", "{_NSRange=QQ}16@0:8"},
    {"hasMarkedText", "C16@0:8"},
    {"attributedSubstringForProposedRange:actualRange:", "@40@0:8{_NSRange=QQ}16^{_NSRange=QQ}32"},
    {"validAttributesForMarkedText", "@16@0:8"},
    {"firstRectForCharacterRange:actualRange:",
     "{_NSRect={_NSPoint=dd}{_NSSize=dd}}40@0:8{_NSRange=QQ}16^{_NSRange=QQ}32"},
    {"characterIndexForPoint:", "Q32@0:8{_NSPoint=dd}16"},
};

std::vector<Method> Methods(Protocol* protocol, BOOL required) {
  unsigned int count = 0;
  struct objc_method_description* list =
      protocol_copyMethodDescriptionList(protocol, required, YES, &count);
  std::vector<Method> methods;
  for (unsigned int i = 0; i < count; ++i) {
    methods.emplace_back(sel_getName(list[i].name), list[i].types);
  }
  free(list);
  return methods;
}

TEST(ClientProtocol, CompiledTypesAreTheWireContract) {
  Protocol* protocol = @protocol(TAVHtmlEngineIpcClientProtocol);
  EXPECT_STREQ(protocol_getName(protocol), "TAVHtmlEngineIpcClientProtocol");
  const std::vector<Method> methods = Methods(protocol, YES);
  // This runtime lists a protocol's methods last-declared first.
  const std::vector<Method> declared(methods.rbegin(), methods.rend());
  ASSERT_EQ(declared.size(), kClientProtocol.size());
  for (size_t i = 0; i < declared.size(); ++i) {
    EXPECT_EQ(declared[i], kClientProtocol[i]) << "message " << i + 1;
  }
  EXPECT_TRUE(Methods(protocol, NO).empty());
}

TEST(ClientProtocol, AdoptsTheTextInputClientAndNothingElse) {
  Protocol* protocol = @protocol(TAVHtmlEngineIpcClientProtocol);
  unsigned int count = 0;
  Protocol** adopted = protocol_copyProtocolList(protocol, &count);
  ASSERT_EQ(count, 1u);
  EXPECT_STREQ(protocol_getName(adopted[0]), "NSTextInputClient");
  EXPECT_TRUE(protocol_conformsToProtocol(protocol, @protocol(NSTextInputClient)));
  // What a host's proxy finds in the adopted protocol for a text-input message's types.
  for (const auto& [selector, types] : kTextInputClient) {
    const struct objc_method_description method =
        protocol_getMethodDescription(adopted[0], sel_registerName(selector.c_str()), YES, YES);
    ASSERT_NE(method.name, nullptr) << selector;
    EXPECT_EQ(method.types, types) << selector;
  }
  free(adopted);
}

}  // namespace
