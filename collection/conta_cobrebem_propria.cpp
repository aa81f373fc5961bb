/*
 * Turns the properties set on a CobreBem account into a batch for the Ry boleto engine and prints
 * it through the account's own printer object. Each print builds a fresh batch with Lote(), so
 * properties changed between prints take effect, and uses an engine that lives for that call only.
 * The printer object outlives the calls: its template, preview flag and printer name carry over,
 * and the HTML output is made from the document it last laid out. Remittance and return calls
 * always throw.
 */
#include "collection/conta_cobrebem_propria.h"

#include "collection/boleto_modelo.h"
#include "collection/motor_ry_boleto.h"
#include "framework/core/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

QDate data(const QVariant &v)
{
    // The flows must store dates as text: "05/03/2024" is 5 March 2024. A variant holding a QDate
    // turns into ISO text, which does not match, and gives an invalid date.
    return QDate::fromString(v.toString(), u"dd/MM/yyyy"_s);
}

QString desescapa(QString t)
{
    // "&amp;" goes last: done first, an escaped "&amp;lt;" would become "&lt;" and then "<"
    // instead of stopping at the literal "&lt;".
    return t.replace(u"&lt;"_s, u"<"_s)
        .replace(u"&gt;"_s, u">"_s)
        .replace(u"&quot;"_s, u"\""_s)
        .replace(u"&#39;"_s, u"'"_s)
        .replace(u"&amp;"_s, u"&"_s);
}

QString recusaConta()
{
    return u"A conta CobreBem própria não grava remessas nem lê retornos: use uma carteira de"
           " impressão Ry."_s;
}

} // namespace

QStringList LinhasDeHtmlCobreBem(const QString &html)
{
    QStringList linhas;
    // "A<br><BR> <br>B" gives two lines, A and B: case does not matter and blank pieces are
    // dropped, so blank lines do not survive. Only the exact tag "<br>" breaks a line.
    for (const QString &l : html.split(u"<br>"_s, Qt::KeepEmptyParts, Qt::CaseInsensitive))
        if (!l.trimmed().isEmpty())
            linhas << desescapa(l).trimmed();
    return linhas;
}

ContaCobreBemPropria::ContaCobreBemPropria(ConfiguracaoContaPropria configuracao)
    : configuracao_(std::move(configuracao))
{
}

ContaCobreBemPropria::~ContaCobreBemPropria() = default;

// Account properties give the agency, account and beneficiary codes; configuracao_ gives their
// check digits and the bank data. A property never set comes out as empty text, a zero value or an
// invalid date, without an error.
BoletoLote ContaCobreBemPropria::Lote()
{
    const ConfiguracaoContaPropria &c = configuracao_;
    BoletoLote lote;
    lote.Banco.TipoCobranca = c.TipoCobranca;
    lote.Banco.Numero = c.Banco;
    lote.Banco.Digito = c.DigitoBanco;
    lote.Banco.LocalPagamento = Valor(u"LocalPagamento"_s).toString();
    BoletoCedente &ced = lote.Cedente;
    ced.Nome = c.NomeCedente;
    ced.CNPJCPF = c.CNPJCPFCedente;
    ced.Agencia = Valor(u"CodigoAgencia"_s).toString();
    ced.AgenciaDigito = c.AgenciaDigito;
    ced.Conta = Valor(u"NumeroContaCorrente"_s).toString();
    ced.ContaDigito = c.ContaDigito;
    ced.CodigoCedente = Valor(u"CodigoCedente"_s).toString();
    ced.Modalidade = c.Modalidade;
    ced.CodigoTransmissao = c.CodigoTransmissao;
    ced.TipoCarteira = c.TipoCarteira;
    for (int i = 0; i < QuantidadeDocumentos(); ++i) {
        const DocumentoCobreBem &d = Documento(i);
        const auto v = [&d](const char *p) { return d.Valor(QString::fromLatin1(p)); };
        BoletoTitulo t;
        t.Carteira = c.Carteira;
        t.NossoNumero = v("NossoNumero").toString();
        t.NumeroDocumento = v("NumeroDocumento").toString();
        t.SeuNumero = t.NumeroDocumento;
        t.DataDocumento = data(v("DataDocumento"));
        t.Vencimento = data(v("DataVencimento"));
        t.DataProcessamento = data(v("DataProcessamento"));
        t.ValorDocumento = v("ValorDocumento").toDouble();
        t.EspecieDoc = v("TipoDocumentoCobranca").toString().trimmed();
        BoletoSacado &s = t.Sacado;
        s.NomeSacado = v("Sacado.Nome").toString();
        s.CNPJCPF = v("Sacado.CNPJCPF").toString();
        // Decided by length, punctuation included, so the document must come as bare digits: 11
        // for a person, 14 for a company. An empty one counts as a person.
        s.Pessoa = s.CNPJCPF.size() <= 11 ? BoletoPessoa::RypFisica : BoletoPessoa::RypJuridica;
        s.Logradouro = v("Sacado.Endereco").toString();
        s.Numero = v("Sacado.Numero").toString();
        s.Complemento = v("Sacado.Complemento").toString();
        s.Bairro = v("Sacado.Bairro").toString();
        s.Cidade = v("Sacado.Cidade").toString();
        s.UF = v("Sacado.Estado").toString();
        s.CEP = v("Sacado.CEP").toString();
        t.Mensagem = LinhasDeHtmlCobreBem(v("PadroesBoleto.InstrucoesCaixa").toString());
        t.TextoLivre =
            LinhasDeHtmlCobreBem(v("PadroesBoleto.Demonstrativo").toString()).join(u'\n');
        lote.ListadeBoletos.push_back(std::move(t));
    }
    // the instructions are the flows' own: the engine adds none of its standard lines
    lote.ImprimirMensagemPadrao = false;
    return lote;
}

void ContaCobreBemPropria::imprime(bool preview, int somente)
{
    if (QuantidadeDocumentos() == 0)
        throw Error(u"Não há boletos a serem impressos!"_s);
    MotorRyBoleto motor;
    motor.Lote() = Lote();
    if (somente >= 0) {
        // Copied out first, because the assignment below replaces the list it sits in. The
        // negative default of somente keeps every title.
        BoletoTitulo t = motor.Lote().ListadeBoletos.at(size_t(somente));
        motor.Lote().ListadeBoletos = {std::move(t)};
    }
    // the default template of the user's folder unless another was set
    if (impressora_.FastReportFile.trimmed().isEmpty())
        impressora_.FastReportFile = ArquivoModeloBoletoPadrao();
    impressora_.MostrarPreview = preview;
    impressora_.Impressora =
        Valor(u"PadroesBoleto.PadroesBoletoImpresso.NomeImpressora"_s).toString();
    motor.DefineImpressora(&impressora_);
    // Declared after motor, so it runs first on leaving, also when Imprimir throws: the engine has
    // let go of the printer before it is destroyed.
    struct Desliga {
        MotorRyBoleto &m;
        ~Desliga() { m.DefineImpressora(nullptr); }
    } desliga{motor};
    motor.Imprimir();
}

void ContaCobreBemPropria::ImprimeBoletos()
{
    registra(u"ImprimeBoletos"_s);
    imprime(true);
}

void ContaCobreBemPropria::ImprimeBoletosSemPreview()
{
    registra(u"ImprimeBoletosSemPreview"_s);
    imprime(false);
}

QString ContaCobreBemPropria::GeraHTMLBoleto(int indice)
{
    if (indice < 0 || indice >= QuantidadeDocumentos())
        throw Error(u"Boleto %1 não está na conta CobreBem."_s.arg(indice));
    // laid out without showing it: the page becomes our HTML
    const SaidaTelaBoleto saida = impressora_.Saida;
    // imprime(true, ...) goes to the preview output, so that output is swapped for one that does
    // nothing. The guard below puts the user's outputs back even if the layout fails; without it
    // later previews would show nothing.
    impressora_.Saida.preview = [](const report::Document &, const QString &) {};
    struct Restaura {
        TRyBoletoFCFR &i;
        SaidaTelaBoleto s;
        ~Restaura() { i.Saida = s; }
    } restaura{impressora_, saida};
    imprime(true, indice);
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(u"boleto.html"_s);
    EscreveHtmlBoleto(impressora_.Documento(), arquivo);
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(u"Não foi possível gerar o HTML do boleto."_s);
    // The text is read before pasta goes out of scope and deletes the folder with the file.
    return QString::fromUtf8(f.readAll());
}

void ContaCobreBemPropria::GravaArquivoRemessa()
{
    // Thrown although Instalado() answers true, so a caller's check of Instalado() does not rule
    // this out.
    throw Error(recusaConta());
}

void ContaCobreBemPropria::CarregaArquivosRetorno()
{
    throw Error(recusaConta());
}

} // namespace tarvo::collection
