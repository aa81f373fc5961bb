/*
 * Supplies the default behaviour of a boleto engine and a recording engine that stands in for a
 * real one. The base class keeps the batch and the connection flag, and refuses by Error the
 * outputs and the return reading that a derived engine does not override. The recorder works on
 * the same batch: its outputs first raise a pending `falha`, then write or compose their result
 * and keep what was asked in public lists.
 */
#include "collection/motor_boleto.h"

#include "framework/core/errors.h"

#include <QDir>
#include <QSaveFile>

namespace tarvo::collection {

BoletoTitulo &MotorBoleto::AdicionaTitulo()
{
    BoletoTitulo &titulo = lote_.ListadeBoletos.emplace_back();
    // Copied at this moment, so the batch's bank must be filled before titles are added; a later
    // change does not reach them.
    titulo.LocalPagamento = lote_.Banco.LocalPagamento;
    return titulo;
}

void MotorBoleto::Conecta()
{
    LimpaLista();
    conectado_ = true;
}

QString MotorBoleto::MontarCampoNossoNumero(const BoletoTitulo &titulo) const
{
    return titulo.NossoNumero;
}

void MotorBoleto::GerarPDF(const QString &)
{
    throw Error(msgMotorNaoInstalado(Nome()));
}

QString MotorBoleto::GeraHTMLBoleto(int)
{
    throw Error(msgMotorNaoInstalado(Nome()));
}

QList<TituloRetornoMotor> MotorBoleto::LerRetorno(const QString &)
{
    throw Error(msgMotorNaoInstalado(Nome()));
}

QString MotorBoleto::GerarRemessa(int)
{
    throw Error(msgMotorNaoInstalado(Nome()));
}

std::optional<QString> MotorBoleto::ConfereTitulo(const BoletoTitulo &) const
{
    return std::nullopt;
}

QString msgMotorNaoInstalado(const QString &nome)
{
    return QStringLiteral("Componente de boleto %1 não está instalado nesta estação.").arg(nome);
}

void MotorBoletoNaoInstalado::Imprimir()
{
    throw Error(msgMotorNaoInstalado(Nome()));
}

void MotorBoletoGravador::Conecta()
{
    ++conexoes;
    MotorBoleto::Conecta();
}

namespace {

// The text is emptied before the throw, so one `falha` fails one call: with "sem papel" set, the
// first Imprimir throws it and the second records its batch.
void falhaGravador(QString &falha)
{
    if (!falha.isEmpty())
        throw Error(std::exchange(falha, QString()));
}

} // namespace

void MotorBoletoGravador::Imprimir()
{
    falhaGravador(falha);
    // A copy of the whole batch, so emptying the list for the next one leaves this record intact.
    impressos.push_back(Lote());
}

void MotorBoletoGravador::GerarPDF(const QString &arquivo)
{
    falhaGravador(falha);
    QString texto = QStringLiteral("%PDF-1.4\n");
    for (const BoletoTitulo &t : Lote().ListadeBoletos)
        texto += t.NossoNumero + QLatin1Char('\n');
    // QSaveFile puts the new content in place only on commit; a write that fails leaves an
    // existing file of that name as it was.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo));
    pdfs.push_back(arquivo);
    impressos.push_back(Lote());
}

QString MotorBoletoGravador::GeraHTMLBoleto(int indice)
{
    falhaGravador(falha);
    if (!html.isEmpty())
        return html;
    const BoletoTitulo &t = Lote().ListadeBoletos.at(size_t(indice));
    // Padded with zeros to three digits: bank 1 gives "001", bank 237 stays "237".
    const QString banco = QStringLiteral("%1").arg(Lote().Banco.Numero, 3, 10, QLatin1Char('0'));
    return QStringLiteral("<html><body><img src=\"") + banco + QStringLiteral(".jpg\">") +
           QStringLiteral("<img src=\"a.gif\"><img src=\"b.gif\"><p>") +
           t.NossoNumero.toHtmlEscaped() + QStringLiteral("</p><p>") +
           t.Sacado.NomeSacado.toHtmlEscaped() + QStringLiteral("</p></body></html>");
}

QList<TituloRetornoMotor> MotorBoletoGravador::LerRetorno(const QString &caminho)
{
    falhaGravador(falha);
    retornosLidos << caminho;
    return retorno;
}

QString MotorBoletoGravador::GerarRemessa(int numeroRemessa)
{
    falhaGravador(falha);
    const BoletoLote &lote = Lote();
    // Refused before the folder is created, so an empty batch leaves nothing on disk.
    if (lote.ListadeBoletos.empty())
        throw Error(QStringLiteral("Lista de Boletos está vazia"));
    QDir().mkpath(lote.DirArqRemessa);
    const QString nome = lote.NomeArqRemessa.isEmpty()
                             ? QStringLiteral("REMESSA%1.REM").arg(numeroRemessa)
                             : lote.NomeArqRemessa;
    const QString caminho = QDir(lote.DirArqRemessa).filePath(nome);
    QByteArray texto = "REMESSA " + QByteArray::number(numeroRemessa) + "\r\n";
    // Two decimals with a point, whatever the locale: 1234.5 is written as 1234.50.
    for (const BoletoTitulo &t : lote.ListadeBoletos)
        texto += t.NossoNumero.toLatin1() + ';' + QByteArray::number(t.ValorDocumento, 'f', 2) +
                 "\r\n";
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) < 0 || !f.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(caminho));
    remessas.push_back(lote);
    return caminho;
}

QString MotorBoletoGravador::MontarCampoNossoNumero(const BoletoTitulo &titulo) const
{
    return campoNossoNumero ? campoNossoNumero(titulo) : MotorBoleto::MontarCampoNossoNumero(titulo);
}

} // namespace tarvo::collection
