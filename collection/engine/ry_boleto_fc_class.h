#pragma once

// The base of the boleto printers: checks before drawing and the PDF/HTML export around the
// descendant's Imprimir. The printer of the reports layer derives from it and draws the bars
// as Interleaved 2 of 5.

#include "collection/engine/ry_boleto_tipos.h"

#include <QString>

#include <functional>

namespace tarvo::collection::engine {

class TRyBoleto;

// Asked for a bank's logo: the picture's file path to fill, and the bank number.
using TRyBoletoFCOnObterLogo = std::function<void(QString &PictureLogo, int NumeroBanco)>;

class TRyBoletoFCClass {
public:
    TRyBoletoFCClass();
    virtual ~TRyBoletoFCClass();
    TRyBoletoFCClass(const TRyBoletoFCClass &) = delete;
    TRyBoletoFCClass &operator=(const TRyBoletoFCClass &) = delete;

    QString About() const { return QStringLiteral("RyBoletoFCClass"); }
    TRyBoletoFCOnObterLogo OnObterLogo;
    TRyBolLayOut LayOut = TRyBolLayOut::lPadrao;
    bool MostrarPreview = true;
    bool MostrarSetup = true;
    bool MostrarProgresso = true;
    TRyBoletoFCFiltro Filtro = TRyBoletoFCFiltro::fiNenhum;
    QString SoftwareHouse;
    QString PrinterName;

    TRyBoleto *RyBoleto() const { return boleto_; }
    // Keeps the link two-way (the engine's SetRyBoletoFC does the work).
    void SetRyBoleto(TRyBoleto *boleto);

    // Trimmed, without trailing "\" or "/"; when empty, the program's folder + "Logos".
    QString DirLogo() const;
    void SetDirLogo(const QString &pasta);
    int NumCopias() const { return numCopias_; }
    void SetNumCopias(int copias) { numCopias_ = copias < 1 ? 1 : copias; }
    // A name without a folder is taken in the program's folder.
    QString NomeArquivo() const;
    void SetNomeArquivo(const QString &nome) { nomeArquivo_ = nome; }

    // The base only checks; descendants draw after calling it.
    virtual void Imprimir();
    virtual void GerarPDF();
    virtual void GerarHTML();

private:
    friend class TRyBoleto;
    void exportar(TRyBoletoFCFiltro filtro);

    TRyBoleto *boleto_ = nullptr;
    QString dirLogo_;
    int numCopias_ = 1;
    QString nomeArquivo_;
};

} // namespace tarvo::collection::engine
