#pragma once

// The small text, fill and reading routines the boleto engine and its bank layouts build their
// fields with. Texts are single-byte (Windows-1252): one character is one byte of the file.
// Above all, a text longer than its width is cut to its first characters, whichever side the
// fill goes on.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace tarvo::collection::engine {

// A set of the 256 single-byte characters: bit n is bit n mod 32 of word n div 32.
using ConjuntoCaracteres = std::array<std::uint32_t, 8>;

QString TextoMensagem(const QString &texto);
bool CaractereNoConjunto(QChar c, const ConjuntoCaracteres &conjunto);
int TamanhoTexto(const QString &texto);
QString CompletaDireita(const QString &texto, int tamanho, QChar preenchimento = u' ');
QString CompletaEsquerda(const QString &texto, int tamanho, QChar preenchimento = u' ');
QString CompletaZerosEsquerda(const QString &texto, int tamanho);
QString InteiroComZeros(qint64 valor, int tamanho);

// "0" and "" give a null date-time. Otherwise the text must be a date in the pattern's order
// of day, month and year ("dd/mm/yy", "DD/MM/YYYY", "ddmmyyyy"; letters in either case),
// optionally followed by a time "hh:mm" or "hh:mm:ss"; anything else throws ConversionError.
// The pattern is applied to this one text only: no process-wide format changes.
QDateTime TextoParaDataHora(const QString &texto, const QString &formato);
// The default for an empty text and for one that does not convert; "0" gives null.
QDateTime TextoParaDataHoraPadrao(const QString &texto, const QString &formato,
                                  const QDateTime &padrao);

bool TextoSoDigitos(const QString &texto);
bool CaractereDigito(QChar c);
QString SomenteDigitos(const QString &texto);
bool TextoVazio(const QString &texto);
// True when the mask (a folder and a file pattern with * and ?) matches any entry of the
// folder, hidden ones included; false when the folder does not exist.
bool ExisteArquivoMascara(const QString &mascara);
QString CaminhoComBarra(const QString &caminho);
QString CaminhoSemBarra(const QString &caminho);
QString Brancos(int quantidade);
bool TextoNaLista(const QString &texto, const QStringList &lista);
// The program's decimal comma (a "." groups thousands); the default when it is no number.
double TextoParaNumeroPadrao(const QString &texto, double padrao);
double DiferencaAbsoluta(double a, double b);
double IntervaloDias(const QDateTime &a, const QDateTime &b);
qint64 DiasEntreDatas(const QDateTime &a, const QDateTime &b);
// The same between two dates (the engine's dates carry no time).
qint64 DiasEntreDatas(const QDate &a, const QDate &b);

} // namespace tarvo::collection::engine
