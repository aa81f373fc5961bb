#pragma once

// The HTML boleto file written for e-mail: its image references made absolute against the
// configured image base address, so the mail reader finds the bank logo and the bar images.

#include <QString>

#include <functional>

namespace tarvo::receivables {

// Replaces every occurrence of `antigo` by `novo` in the file, in one pass (a `novo` that holds
// `antigo` is not replaced again), and rewrites the file whole. Throws std::runtime_error with
// the file's error when it cannot be read or written. An empty `antigo` changes nothing.
void SubstituiTextoArquivo(const QString &arquivo, const QString &antigo, const QString &novo);

// The bank logo (`<img src="` + bank + `.jpg"`) and "a.gif" to "d.gif" (`src="x.gif">`) of the
// HTML file, in that order, prefixed by `baseImagens`. An empty base leaves the file untouched.
void TornaImagensAbsolutas(const QString &arquivo, const QString &codBan,
                           const QString &baseImagens);

// How the e-mail file's missing-folder message joins its two sentences: the first-generation
// reprint puts a carriage return between them, the engine reprint a space.
enum class SeparadorMensagem { QuebraLinha, Espaco };

// Writes the CobreBem HTML of a boleto as "Boleto_<nosso número>.html" in the wallet's
// DIRARQBOLETOSHTML and makes its images absolute. An old file of that name is removed first,
// so a failed write never leaves the previous boleto to be attached. Returns the file written,
// or an empty name after the message (no folder: kind "I"; a write failure: kind "E").
QString GravaArquivoHtmlBoleto(const QString &diretorio, int nossoNumero, const QString &codBan,
                               const QString &baseImagens, const QString &html,
                               SeparadorMensagem separador);
// The same with the page asked of the engine once the folder is known; its failure is a
// write failure.
QString GravaArquivoHtmlBoleto(const QString &diretorio, int nossoNumero, const QString &codBan,
                               const QString &baseImagens, const std::function<QString()> &html,
                               SeparadorMensagem separador);
// "Não existe diretório para criação dos arquivos de boleto!" and its advice (kind "I").
void MensagemSemDiretorioBoletos(SeparadorMensagem separador);

} // namespace tarvo::receivables
