/*
 * Checks that a boleto print can run and turns a PDF or HTML export into an Imprimir call with
 * temporary settings. GerarPDF and GerarHTML require a file name, then exportar sets Filtro and
 * calls the virtual Imprimir, which reaches the descendant's drawing. Linking goes through the
 * engine's SetRyBoletoFC, so both sides change together.
 */
#include "collection/engine/ry_boleto_fc_class.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_utils.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::collection::engine {

TRyBoletoFCClass::TRyBoletoFCClass() = default;

TRyBoletoFCClass::~TRyBoletoFCClass()
{
    // Otherwise the engine would keep a pointer to a destroyed printer.
    if (boleto_)
        boleto_->SetRyBoletoFC(nullptr);
}

void TRyBoletoFCClass::SetRyBoleto(TRyBoleto *boleto)
{
    if (boleto == boleto_)
        return;
    if (boleto)
        boleto->SetRyBoletoFC(this);
    else if (boleto_)
        boleto_->SetRyBoletoFC(nullptr);
}

QString TRyBoletoFCClass::DirLogo() const
{
    if (dirLogo_.isEmpty())
        return QDir(homeFolder()).filePath(QStringLiteral("Logos"));
    return dirLogo_;
}

void TRyBoletoFCClass::SetDirLogo(const QString &pasta) { dirLogo_ = CaminhoSemBarra(pasta); }

QString TRyBoletoFCClass::NomeArquivo() const
{
    const QString nome = nomeArquivo_.trimmed();
    // "bol.pdf" goes to the program's folder, while "out/bol.pdf" is returned as given.
    if (nome.isEmpty() || nome.contains(u'/') || nome.contains(u'\\'))
        return nome;
    return QDir(homeFolder()).filePath(nome);
}

void TRyBoletoFCClass::Imprimir()
{
    if (!boleto_)
        throw Error(TextoMensagem(QStringLiteral("Componente não está associado a RyBoleto")));
    if (boleto_->ListadeBoletos.Count() == 0)
        throw Error(TextoMensagem(QStringLiteral("Lista de Boletos está vazia")));
}

void TRyBoletoFCClass::exportar(TRyBoletoFCFiltro filtro)
{
    // the caller's print settings come back whether the export works or fails
    struct Restaura {
        // Must stay the first member: the copies below are initialized from it, in declaration
        // order.
        TRyBoletoFCClass &p;
        TRyBoletoFCFiltro filtro = p.Filtro;
        bool preview = p.MostrarPreview;
        bool setup = p.MostrarSetup;
        QString impressora = p.PrinterName;
        ~Restaura()
        {
            p.Filtro = filtro;
            p.MostrarPreview = preview;
            p.MostrarSetup = setup;
            p.PrinterName = impressora;
        }
    } restaura{*this};
    Filtro = filtro;
    MostrarPreview = false;
    MostrarSetup = false;
    PrinterName.clear();
    Imprimir();
}

void TRyBoletoFCClass::GerarPDF()
{
    if (NomeArquivo().isEmpty())
        throw Error(TextoMensagem(QStringLiteral("NomeArquivo não especificado")));
    // A folder is completed with a default name, "out/" becoming "out/boleto.pdf", and the result
    // stays stored for later calls.
    if (QFileInfo(NomeArquivo()).fileName().isEmpty() || QFileInfo(NomeArquivo()).isDir())
        nomeArquivo_ = QDir(NomeArquivo()).filePath(QStringLiteral("boleto.pdf"));
    exportar(TRyBoletoFCFiltro::fiPDF);
}

void TRyBoletoFCClass::GerarHTML()
{
    if (NomeArquivo().isEmpty())
        throw Error(TextoMensagem(QStringLiteral("NomeArquivo não especificado")));
    exportar(TRyBoletoFCFiltro::fiHTML);
}

} // namespace tarvo::collection::engine
