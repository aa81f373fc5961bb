#pragma once

// The text printer of the pre-printed invoice forms: a positioned stream for a dot-matrix
// printer. The caller asks for a text at a line and a column; the printer writes the carriage
// returns, line ends and blanks that bring the head there, then the text, in Windows-1252.
// The stream never moves up: a line above the current one is written on the current one, and
// a column left of the current one overprints after a carriage return. Control codes are
// written with Escreve like any text and count as characters of the line.
//
// The stream is kept in memory and handed whole to the text channel (report::sendRaw) when
// the output is finished, so a device, a print queue or a file gets the run at once and a
// file is written under a temporary name; nothing is written when the output is abandoned.

#include "framework/core/errors.h"
#include "framework/report/raw_print.h"

#include <QByteArray>
#include <QString>

namespace tarvo::invoicing {

// The output could not be opened, written or closed.
class ErroSaidaTPrin : public Error {
public:
    using Error::Error;
};

// The settings file of printer models, in the home folder.
QString CaminhoDosImpIni();

class TPrin {
public:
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

    // The built-in ESC/P codes of the text channel (report::escp).
    TPrin();

    // Chooses the codes, line and column 0, and opens the output with a carriage return. A
    // model names its section (upper case) of DosImp.Ini; a key the section lacks gets byte
    // 18 (byte 12 for IMPFormFeed). An empty model, or no DosImp.Ini, keeps the built-in
    // codes without reading the file.
    void Inicia(const QString &modelo, const report::RawDestination &destino);
    // A file or device path (report::RawDestination::forPath).
    void Inicia(const QString &modelo, const QString &saida);
    void Escreve(int linha, int coluna, const QString &texto);
    void RetornoCarro();
    // Sends what was written (held bytes never confirmed are dropped) and closes the output;
    // throws ErroSaidaTPrin when none is open or the bytes cannot be delivered.
    void Finaliza();
    // Closes the output without sending anything.
    void Abandona();

    int linhaAtual() const { return linha_; }
    int colunaAtual() const { return coluna_; }
    bool aberto() const { return aberto_; }
    // What Finaliza would send now.
    const QByteArray &saida() const { return saida_; }

    // From retem() on, the bytes are held apart with the position they started from;
    // confirmaRetido() adds them to the output, descartaRetido() drops them and puts the
    // position back. Lets a caller print only what its committed work produced.
    void retem();
    void confirmaRetido();
    void descartaRetido();
    bool retendo() const { return retendo_; }

private:
    void leModelo(const QString &modelo);
    void grava(const QByteArray &bytes);

    report::RawDestination destino_;
    bool aberto_ = false;
    QByteArray saida_;
    int linha_ = 0;
    int coluna_ = 0;
    bool retendo_ = false;
    QByteArray retido_;
    int linhaRetida_ = 0;
    int colunaRetida_ = 0;
};

} // namespace tarvo::invoicing
