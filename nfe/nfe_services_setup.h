#pragma once

// What the program installs for the NF-e services when the NF-e data module starts: the
// service component (addresses, CA and schema folder from the settings file, the time-out of
// NFE_STATUS, the certificates' passwords read on this thread), and the executor that runs the
// web-service calls off the window's thread while the window keeps painting.

namespace tarvo::nfe {

class TdmNFe;

void InstalaServicosNFe(TdmNFe &dm);
void RemoveServicosNFe();

} // namespace tarvo::nfe
