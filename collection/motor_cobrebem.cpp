/*
 * Drives a CobreBem account object from the engine's batch: printing and the HTML page copy the
 * batch into the account through one shared filling, while the remittance writes its own set of
 * named properties. The account is reached through `conta_`, whether the engine owns it or borrows
 * it, and is asked whether it is installed before anything is defined or connected. Printing
 * leaves the connection open, whereas the remittance and the return reading close it when they
 * end. Return occurrences come back as maps by name and are turned into the engine-neutral titles.
 */
#include "collection/motor_cobrebem.h"

#include "framework/core/errors.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

// A null date goes to the component as empty text.
QString data(const QDate &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

// The component renders these as HTML: the lines are text, only the breaks are markup.
QString linhasHtml(const QStringList &linhas)
{
    QStringList escapadas;
    for (const QString &l : linhas)
        escapadas << l.toHtmlEscaped();
    return escapadas.join(u"<br>"_s);
}

// Writes one title into a document just added to the account. The names are the component's
// property paths, a dot leading into a nested object, so a changed spelling no longer addresses
// the same property.
void preencheDocumento(const BoletoTitulo &t, DocumentoCobreBem &d)
{
    d.Define(u"NumeroDocumento"_s, t.NumeroDocumento);
    d.Define(u"NossoNumero"_s, t.NossoNumero);
    d.Define(u"DataDocumento"_s, data(t.DataDocumento));
    d.Define(u"DataVencimento"_s, data(t.Vencimento));
    d.Define(u"DataProcessamento"_s, data(t.DataProcessamento));
    d.Define(u"ValorDocumento"_s, t.ValorDocumento);
    d.Define(u"TipoDocumentoCobranca"_s, t.TipoDocumentoCobranca);
    d.Define(u"ValorMultaAtraso"_s, t.ValorMultaAtraso);
    d.Define(u"DiasProtesto"_s, t.DiasProtesto);
    d.Define(u"Sacado.Nome"_s, t.Sacado.NomeSacado);
    d.Define(u"Sacado.CNPJCPF"_s, t.Sacado.CNPJCPF);
    d.Define(u"Sacado.Endereco"_s, t.Sacado.Logradouro);
    d.Define(u"Sacado.Numero"_s, t.Sacado.Numero);
    d.Define(u"Sacado.Complemento"_s, t.Sacado.Complemento);
    d.Define(u"Sacado.Bairro"_s, t.Sacado.Bairro);
    d.Define(u"Sacado.Cidade"_s, t.Sacado.Cidade);
    d.Define(u"Sacado.Estado"_s, t.Sacado.UF);
    d.Define(u"Sacado.CEP"_s, t.Sacado.CEP);
    d.Define(u"PadroesBoleto.IdentificacaoCedente"_s, t.IdentificacaoCedente);
    d.Define(u"PadroesBoleto.Demonstrativo"_s, t.TextoLivre);
    d.Define(u"PadroesBoleto.InstrucoesCaixa"_s, linhasHtml(t.Mensagem));
    d.Define(u"PadroesBoleto.NaoGerarMensagemProtesto"_s, t.NaoGerarMensagemProtesto);
    for (const auto &[nome, valor] : t.MeusDados)
        d.AdicionaMeusDados(nome, valor);
}

} // namespace

// A null pointer is replaced by an account that is not installed, so `conta_` is never null.
// `conta_` reads `dono_`, which therefore has to be initialised first, that is, declared before it
// in the class.
MotorCobreBem::MotorCobreBem(std::unique_ptr<ContaCobreBem> conta)
    : MotorBoleto(TipoMotorBoleto::CobreBem),
      dono_(conta ? std::move(conta) : std::make_unique<ContaCobreBemNaoInstalada>()),
      conta_(dono_.get())
{
}

// Here `dono_` stays empty: the caller owns the account and must keep it alive as long as the
// engine.
MotorCobreBem::MotorCobreBem(ContaCobreBem &conta)
    : MotorBoleto(TipoMotorBoleto::CobreBem), conta_(&conta)
{
}

MotorCobreBem::~MotorCobreBem() = default;

// Copies the whole batch into the account, first the assignor and layout, then the documents. It
// neither checks the installation nor connects; `preenche` does both beforehand.
void PreencheContaCobreBem(const BoletoLote &lote, ContaCobreBem &conta)
{
    conta.Define(u"CodigoAgencia"_s, lote.Cedente.Agencia);
    conta.Define(u"NumeroContaCorrente"_s, lote.Cedente.Conta);
    conta.Define(u"CodigoCedente"_s, lote.Cedente.CodigoCedente);
    // the bank's other data only where the portfolio gives them (Sicredi's second datum is
    // set for its kinds 1 and 3 alone)
    if (!lote.OutroDadoConfiguracao1.isEmpty())
        conta.Define(u"OutroDadoConfiguracao1"_s, lote.OutroDadoConfiguracao1);
    if (!lote.OutroDadoConfiguracao2.isEmpty())
        conta.Define(u"OutroDadoConfiguracao2"_s, lote.OutroDadoConfiguracao2);
    conta.Define(u"LocalPagamento"_s, lote.Banco.LocalPagamento);
    const QString impresso = u"PadroesBoleto.PadroesBoletoImpresso."_s;
    conta.Define(impresso + u"CaminhoImagensCodigoBarras"_s, lote.CaminhoImagensCodigoBarras);
    conta.Define(impresso + u"LayoutBoleto"_s, lote.LayoutBoleto);
    // the standard layout takes neither a margin nor a receipt
    if (lote.LayoutBoleto == u"PadraoReciboPersonalizado"_s) {
        conta.Define(impresso + u"MargemSuperior"_s, lote.MargemSuperior);
        conta.Define(impresso + u"HTMLReciboPersonalizado"_s, lote.HTMLReciboPersonalizado);
    }
    // The account outlives a single output, so the documents of the previous one are dropped
    // first; otherwise a second print would add the titles again. Adding them in list order keeps
    // a title's index equal to its document's.
    conta.LimpaDocumentos();
    for (const BoletoTitulo &t : lote.ListadeBoletos)
        preencheDocumento(t, conta.AdicionaDocumento());
}

void MotorCobreBem::preenche()
{
    // asked first: a workstation without the component must not fill anything
    if (!conta_->Instalado())
        throw Error(u"Componente de boleto CobreBem não está instalado nesta estação."_s);
    // An open connection is reused, so several pages or prints in a row connect once.
    if (!conta_->Conectado())
        conta_->Conecta();
    PreencheContaCobreBem(Lote(), *conta_);
}

QString MotorCobreBem::GeraHTMLBoleto(int indice)
{
    // The batch is copied again at each call, so the page shows the titles as they are now and
    // `indice` counts from 0 in the batch's list.
    preenche();
    return conta_->GeraHTMLBoleto(indice);
}

// Does not go through `preenche`: a remittance document takes the name and value pairs prepared in
// PropriedadesRemessaCobreBem instead of the printing fields.
QString MotorCobreBem::GerarRemessa(int numeroRemessa)
{
    if (!conta_->Instalado())
        throw Error(u"Componente de boleto CobreBem não está instalado nesta estação."_s);
    const BoletoLote &lote = Lote();
    ContaCobreBem &conta = *conta_;
    // The connection closes also when the component fails.
    struct Desconecta {
        ContaCobreBem &conta;
        ~Desconecta() { conta.Desconecta(); }
    } desconecta{conta};
    // The guard already exists here, so a connection that throws midway is closed as well.
    if (!conta.Conectado())
        conta.Conecta();
    conta.Define(u"CodigoAgencia"_s, lote.Cedente.Agencia);
    conta.Define(u"NumeroContaCorrente"_s, lote.Cedente.Conta);
    conta.Define(u"CodigoCedente"_s, lote.Cedente.CodigoCedente);
    if (!lote.OutroDadoConfiguracao1.isEmpty())
        conta.Define(u"OutroDadoConfiguracao1"_s, lote.OutroDadoConfiguracao1);
    if (!lote.OutroDadoConfiguracao2.isEmpty())
        conta.Define(u"OutroDadoConfiguracao2"_s, lote.OutroDadoConfiguracao2);
    for (const auto &[nome, valor] : lote.MeusDadosCobreBem)
        conta.AdicionaMeusDados(nome, valor);
    conta.LimpaDocumentos();
    for (const BoletoTitulo &t : lote.ListadeBoletos) {
        DocumentoCobreBem &d = conta.AdicionaDocumento();
        for (const auto &[nome, valor] : t.PropriedadesRemessaCobreBem)
            d.Define(nome, valor);
        for (const auto &[nome, valor] : t.MeusDados)
            d.AdicionaMeusDados(nome, valor);
    }
    for (const auto &[nome, valor] : lote.PropriedadesRemessaCobreBem)
        conta.Define(nome, valor);
    conta.Define(u"ArquivoRemessa.Diretorio"_s, lote.DirArqRemessa);
    // Zero means no number was given: the sequence is then left undefined.
    if (numeroRemessa != 0)
        conta.Define(u"ArquivoRemessa.Sequencia"_s, numeroRemessa);
    // The component names the file itself: it is the one new in the folder.
    const QDir pasta(lote.DirArqRemessa);
    // The listing must be taken before the component writes, since the new file is recognised by a
    // name absent from it.
    const QStringList antes = pasta.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    conta.GravaArquivoRemessa();
    // Sorted by modification time, newest first: should two new names appear, the most recent one
    // is returned.
    const QFileInfoList depois = pasta.entryInfoList(QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo &f : depois)
        if (!antes.contains(f.fileName()))
            return f.filePath();
    throw Error(u"O componente CobreBem não gravou o arquivo de remessa em \"%1\"."_s.arg(
        lote.DirArqRemessa));
}

QList<TituloRetornoMotor> MotorCobreBem::LerRetorno(const QString &caminho)
{
    if (!conta_->Instalado())
        throw Error(u"Componente de boleto CobreBem não está instalado nesta estação."_s);
    ContaCobreBem &conta = *conta_;
    // Runs on return and on a throw alike; on return, the titles have already been built from the
    // account by then.
    struct Desconecta {
        ContaCobreBem &conta;
        ~Desconecta() { conta.Desconecta(); }
    } desconecta{conta};
    if (!conta.Conectado())
        conta.Conecta();
    const QFileInfo arquivo(caminho);
    // Emptied before loading, so occurrences of a file read earlier cannot be taken for this
    // one's.
    conta.OcorrenciasCobranca.clear();
    // The component wants folder and name apart: "retornos/a.ret" becomes "retornos" and "a.ret".
    conta.Define(u"ArquivoRetorno.Diretorio"_s, arquivo.path());
    conta.Define(u"ArquivoRetorno.Arquivo"_s, arquivo.fileName());
    conta.CarregaArquivosRetorno();
    return TitulosRetornoCobreBem(conta);
}

void MotorCobreBem::Imprimir()
{
    preenche();
    // Read after the filling, from the account itself. A name made of spaces counts as none and
    // takes the same call as an empty one.
    const QString impressora =
        conta_->Valor(u"PadroesBoleto.PadroesBoletoImpresso.NomeImpressora"_s).toString();
    if (impressora.trimmed().isEmpty())
        conta_->ImprimeBoletos();
    else
        conta_->ImprimeBoletosSemPreview();
}

// A name that an occurrence lacks gives empty text, 0 or false instead of an error. Amounts not
// read here, such as valorDocumento and valorOutrosCreditos, keep their initial 0.
QList<TituloRetornoMotor> TitulosRetornoCobreBem(const ContaCobreBem &conta)
{
    const auto texto = [](const QVariantMap &m, const QString &nome) {
        return m.value(nome).toString().trimmed();
    };
    QList<TituloRetornoMotor> out;
    for (const QVariantMap &m : conta.OcorrenciasCobranca) {
        TituloRetornoMotor t;
        t.codigoOcorrencia = texto(m, u"CodigoOcorrencia"_s);
        t.seuNumero = texto(m, u"NumeroDocumento"_s);
        t.nossoNumero = texto(m, u"NossoNumero"_s);
        t.dataCreditoTexto = texto(m, u"DataCredito"_s);
        // A text that is no real date, such as one with day 00, gives a null date, while
        // dataCreditoTexto keeps what was written.
        t.dataCredito = QDate::fromString(t.dataCreditoTexto, u"dd/MM/yyyy"_s);
        t.dataOcorrencia = QDate::fromString(texto(m, u"DataOcorrencia"_s), u"dd/MM/yyyy"_s);
        t.pagamento = m.value(u"Pagamento"_s).toBool();
        t.valorMoraJuros = m.value(u"ValorJurosPago"_s).toDouble();
        t.valorMulta = m.value(u"ValorMultaPaga"_s).toDouble();
        t.valorRecebido = m.value(u"ValorPago"_s).toDouble();
        t.valorDesconto = m.value(u"ValorDesconto"_s).toDouble();
        t.valorAbatimento = m.value(u"ValorAbatimento"_s).toDouble();
        const QVariantList motivos = m.value(u"MotivosOcorrencia"_s).toList();
        if (!motivos.isEmpty()) {
            // Of several reasons the last one describes the occurrence. It may be a map, whose
            // "Descricao" is taken, or plain text; with no reasons the description stays empty.
            const QVariant ultimo = motivos.last();
            t.descricaoOcorrencia = ultimo.typeId() == QMetaType::QVariantMap
                                        ? ultimo.toMap().value(u"Descricao"_s).toString()
                                        : ultimo.toString();
        }
        out << t;
    }
    return out;
}

} // namespace tarvo::collection
