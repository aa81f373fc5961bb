#pragma once

namespace tarvo::shell {

// Whether the handheld sales module may open (TdmPda.VerificaHabilitacaoAfv). The handhelds are
// reached through a client library this installation does not hold, so the module is never
// ready: the sales-force enabling window opens (its placeholder until it is built) and the
// answer is false, so the caller opens nothing more.
bool VerificaHabilitacaoAfv();

} // namespace tarvo::shell
