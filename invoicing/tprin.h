#pragma once

// The text printer of the pre-printed invoice forms: a positioned stream for a dot-matrix
// printer. The caller asks for a text at a line and a column; the printer writes the carriage
// returns, line ends and blanks that bring the head there, then the text, in Windows-1252.
// The stream never moves up: a line above the current one is written on the current one, and
// a column left of the current one overprints after a carriage return. Control codes are
// written with Escreve like any text and count as characters of the line. Codes, line ends and
// the encoding are the text channel's (framework/report/text_print.h); the stream is written as
// it goes, since its output may be the printer's device itself.

#include "framework/core/errors.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tarvo::invoicing {

// The output could not be opened, written or closed.
class ErroSaidaTPrin : public Error {
public:
    using Error::Error;
};

class TPrin {
public:
    // The text channel's ESC/P codes (report::escp); no printer model is configured anywhere.
    QString IMPNormal;
    QString IMPCompacta;
    QString IMPExpande;
    QString IMP10cpp;
    QString IMP12cpp;
    QString IMP15cpp;
    QString IMP17cpp;
    QString IMP20cpp;
    QString IMPReset;
    QString IMPSextos;
    QString IMPOitavos;
    QString IMPFormFeed;

    TPrin();

    // Opens `saida` anew (created or truncated), line and column 0, and writes a carriage
    // return. Every caller passes an empty model; the built-in codes are used.
    void Inicia(const QString &modelo, const QString &saida);
    void Escreve(int linha, int coluna, const QString &texto);
    void RetornoCarro();
    // Closes the output; throws ErroSaidaTPrin when none is open.
    void Finaliza();

    int linhaAtual() const { return linha_; }
    int colunaAtual() const { return coluna_; }
    bool aberto() const { return arquivo_.isOpen(); }

    // From retem() on, the bytes are held in memory with the position they started from;
    // confirmaRetido() writes them to the output, descartaRetido() drops them and puts the
    // position back. Lets a caller undo what it printed for work that was rolled back.
    void retem();
    void confirmaRetido();
    void descartaRetido();
    bool retendo() const { return retendo_; }

private:
    void grava(const QByteArray &bytes);

    QFile arquivo_;
    int linha_ = 0;
    int coluna_ = 0;
    bool retendo_ = false;
    QByteArray retido_;
    int linhaRetida_ = 0;
    int colunaRetida_ = 0;
};

} // namespace tarvo::invoicing
