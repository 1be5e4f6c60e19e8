/*
 * Creates PosixProcess objects behind the abstract interface, either left for the caller to
 * configure or launched at once.
 */
#include "foundation/system/IKTProcess.h"

#include "foundation/base/KTAssert.h"
#include "foundation/system/PosixProcess.h"

namespace ktfoundation {
namespace system {

IKTProcess* IKTProcess::Process(data::IKTString* command) {
  base::KTAssert::CheckNotNull(command);
  return IKTType::AutoRelease(new PosixProcess(command));
}

IKTProcess* IKTProcess::Launch(data::IKTString* command, data::IKTList* arguments) {
  base::KTAssert::CheckNotNull(command);
  base::KTAssert::CheckNotNull(arguments);
  // No redirection can come before this launch, so the child shares the parent's standard streams.
  return Process(command)->Arguments(arguments)->Launch();
}

}  // namespace system
}  // namespace ktfoundation
