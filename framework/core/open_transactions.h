#pragma once

// How many connections of the calling thread hold an open transaction; framework/db keeps the
// count as its transactions begin and end. Rules never show a box nor ask while one is open
// (they return refusals): the test build's message double fails the test that does. A box is
// shown on the thread that asks for it, the one whose connections count here; another
// workstation's transaction on a thread of its own is no reason to refuse it.

namespace tarvo {

int transacoesAbertasNaThread();

// framework/db only: sets a connection's transaction depth, counting the connection in when its
// transaction opens (0 to more) and out when it ends (back to 0).
void mudaProfundidadeTransacao(int &profundidade, int nova);

} // namespace tarvo
