#pragma once

// The HTML boleto file written for e-mail: its image references made absolute against the
// configured image base address, so the mail reader finds the bank logo and the bar images.

#include <QString>

namespace tarvo::receivables {

// Replaces every occurrence of `antigo` by `novo` in the file, in one pass (a `novo` that holds
// `antigo` is not replaced again), and rewrites the file whole. Throws std::runtime_error with
// the file's error when it cannot be read or written. An empty `antigo` changes nothing.
void SubstituiTextoArquivo(const QString &arquivo, const QString &antigo, const QString &novo);

// The bank logo (`<img src="` + bank + `.jpg"`) and "a.gif" to "d.gif" (`src="x.gif">`) of the
// HTML file, in that order, prefixed by `baseImagens`. An empty base leaves the file untouched.
void TornaImagensAbsolutas(const QString &arquivo, const QString &codBan,
                           const QString &baseImagens);

} // namespace tarvo::receivables
