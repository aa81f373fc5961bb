#pragma once

namespace tarvo::shell {

// Whether the handheld sales module may open (TdmPda.VerificaHabilitacaoAfv on the program's
// connection): the handheld service's check, and when it fails the enabling wizard and the
// check again; false opens nothing more.
bool VerificaHabilitacaoAfv();

} // namespace tarvo::shell
