/*
 * Fills the engine's batch for one remittance run, with the writing of the file left to the
 * engine. The options returned at the end carry a callback that sets the batch's bank, assignor
 * and file data, then walks the run's rows and adds a title for each row that starts a new boleto.
 * Run and batch are shared by all these steps, and the bank must be in the batch before the first
 * title, because composing the nosso número reads it. Bank exceptions are applied over the common
 * values, so they have to come later.
 */
#include "collection/remessa_acbr.h"

#include "collection/motor_boleto.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "collection/boleto_numeros.h"

namespace tarvo::receivables {

using namespace Qt::StringLiterals;
using collection::BoletoBanco;
using collection::BoletoCedente;
using collection::BoletoLote;
using collection::BoletoTitulo;
using collection::MotorBoleto;

namespace {

QString ouZero(const QString &texto)
{
    return texto.trimmed().isEmpty() ? u"0"_s : texto.trimmed();
}

// The bank is built fresh and replaces the batch's whole record, so a value set for an earlier
// portfolio does not linger. That is why the two layout versions are copied over first.
void preparaBanco(CorridaRemessa &c, BoletoLote &lote)
{
    const CarteiraEscritural &k = c.carteira();
    BoletoBanco banco;
    // The layout versions are set only for Caixa's assignor codes of 6 and 7 characters and
    // otherwise keep the engine's earlier ones.
    banco.LayoutVersaoArquivo = lote.Banco.LayoutVersaoArquivo;
    banco.LayoutVersaoLote = lote.Banco.LayoutVersaoLote;
    banco.TipoCobranca = RetornaTipoCobrancaACBr(k.tipoCobranca);
    banco.Numero = c.banco().toInt();
    banco.Digito = RetornaDigitoBanco(c.banco());
    if (const std::optional<int> tamanho = k.opcoes.TamanhoMaximoNossoNum())
        banco.TamanhoMaximoNossoNum = *tamanho;
    if (c.banco() == u"104"_s) {
        // The length is taken without outer blanks: "123456" gives versions 101 and 60, "1234567"
        // gives 107 and 67.
        const qsizetype tamanho = k.codCedente.trimmed().size();
        if (tamanho == 6) {
            banco.LayoutVersaoArquivo = 101;
            banco.LayoutVersaoLote = 60;
        } else if (tamanho == 7) {
            banco.LayoutVersaoArquivo = 107;
            banco.LayoutVersaoLote = 67;
        }
    }
    lote.Banco = banco;
}

void preparaCedente(CorridaRemessa &c, BoletoLote &lote)
{
    const CarteiraEscritural &k = c.carteira();
    BoletoCedente cedente;
    cedente.Nome = k.razaoSocial;
    cedente.Agencia = k.agencia;
    cedente.CNPJCPF = k.cnpj;
    cedente.AgenciaDigito = ouZero(k.digitoAgencia);
    cedente.ContaDigito = ouZero(k.digitoConta);
    // Without an assignor code, the branch number stands in for it.
    cedente.CodigoCedente = k.codCedente.isEmpty() ? k.agencia : k.codCedente;
    cedente.CodigoTransmissao = k.codigoTransmissao.trimmed();
    cedente.Modalidade = k.modalidade.trimmed();
    cedente.Convenio = k.convenio.trimmed();
    cedente.Conta = k.contaCorrente;
    cedente.UF = c.ufEmpresa();
    cedente.CaracTitulo = RetornaCaracTituloACBr(k.caracTitulo.trimmed());
    cedente.TipoCarteira = RetornaTipoCarteiraACBr(k.tipoCarteira.trimmed());
    lote.Cedente = cedente;
}

void preparaArquivo(CorridaRemessa &c, BoletoLote &lote)
{
    const QString tipo = c.carteira().tipoCobranca;
    // The file's day is the server's, as on the program's own engine and the run's marks.
    const QString hoje = c.db().serverDateTime().date().toString(u"ddMM"_s);
    // The name is cleared, not just left unset, because the batch may still hold one from an
    // earlier run. In the next case, on 5 March, nomeLivre receives "CB0503" and "A.REM"; Bradesco
    // portfolios of type cobSafraBradesco fall through to the run's own file name.
    if (c.banco() == u"748"_s)
        lote.NomeArqRemessa.clear(); // named by the bank's rule
    else if (c.banco() == u"237"_s && tipo != u"cobSafraBradesco"_s)
        lote.NomeArqRemessa = c.nomeLivre(u"CB"_s + hoje, u"A.REM"_s);
    else if (c.banco() == u"707"_s)
        lote.NomeArqRemessa = c.nomeLivre(u"1HI"_s + hoje, u".TXT"_s);
    else
        lote.NomeArqRemessa = c.nomeArquivo();
    lote.DirArqRemessa = c.pastaTemporaria();
    const QString layout = c.carteira().layoutArqRem.trimmed();
    // Other layouts keep the engine's earlier one.
    if (layout == u"CNAB400"_s)
        lote.LayoutRemessa = BoletoLote::Layout::c400;
    else if (layout == u"FEBRABAN240"_s || layout == u"SIGCB240"_s)
        lote.LayoutRemessa = BoletoLote::Layout::c240;
}

// Text that is no integer, the empty one included, throws instead of counting as 0.
int inteiro(const QString &texto)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    if (!ok)
        throw ConversionError(u"'%1' não é um valor inteiro válido."_s.arg(texto));
    return n;
}

// "Msg=" + digit: 2 gives characters 7 to 56 as the one line, another digit no line; a
// character that is no digit stops the run. Without the entry, the engine's standard lines.
void mensagem(const CorridaRemessa &c, BoletoTitulo &t)
{
    // The loop returns in its first pass, so only the first "Msg=" entry counts.
    for (const QString &linha : c.carteira().opcoes.TodasComPrefixo(u"Msg="_s)) {
        t.ImprimirMensagemPadrao = false;
        // Position 4 holds the digit and position 5 is skipped: "Msg=2;Pagar" gives the line
        // "Pagar".
        if (inteiro(linha.mid(4, 1)) == 2)
            t.Mensagem = QStringList{linha.mid(6, 50)};
        return;
    }
    t.ImprimirMensagemPadrao = true;
}

// Banco Safra reads the fine from the rebate field: its date as "ddmmyy", the rate's decimals
// as four digits and "000".
double abatimentoSafra(const BoletoTitulo &t)
{
    const QDate data =
        t.DataMoraJuros == t.Vencimento ? t.DataMoraJuros : t.DataMoraJuros.addDays(1);
    // Fixed notation guarantees a decimal point to cut at. A fine of 2% becomes 0.0200000000, then
    // "02", padded to "0200"; dated 05/03/24 the result is 0503240200000, whose leading zero is
    // lost in the number.
    QString fracao = QString::number(t.PercentualMulta / 100, 'f', 10);
    fracao = fracao.mid(fracao.indexOf(u'.') + 1);
    while (fracao.endsWith(u'0'))
        fracao.chop(1);
    return (data.toString(u"ddMMyy"_s) + fracao.leftJustified(4, u'0') + u"000"_s).toDouble();
}

void preencheValores(BoletoTitulo &t, const ValoresTitulo &v, const QString &nosso,
                     const BoletoBanco &banco)
{
    CopiaValoresTitulo(t, v);
    t.Aceite = v.aceite;
    t.Carteira = v.carteira;
    t.Instrucao1 = v.instrucoes.at(0);
    t.Instrucao2 = v.instrucoes.at(1);
    t.Instrucao3 = v.instrucoes.at(2);
    collection::DefineNossoNumero(t, banco, nosso);
    t.ValorDocumento = v.valorDocumento;
    t.ValorMoraJuros = v.valorMoraJuros;
    // A discount counts only with a valid date; otherwise this step leaves the title's value
    // alone.
    if (v.desconto.data.isValid())
        t.ValorDesconto = v.desconto.valor;
    t.ValorNF = v.notaFiscal.valor;
}

// The values are read before the title is added, so a failure in reading them leaves no blank
// title in the batch.
void preencheTitulo(CorridaRemessa &c, MotorBoleto &motor, const LinhaRemessa &l,
                    const QString &nosso)
{
    const CarteiraEscritural &k = c.carteira();
    const ValoresTitulo v = c.valores(l, nosso);
    BoletoTitulo &t = motor.AdicionaTitulo();
    preencheValores(t, v, nosso, motor.Lote().Banco);
    // Replaces the Carteira just set by preencheValores, so it must stay after that call.
    if (c.banco() == u"237"_s && k.tipoCobranca == u"cobSafraBradesco"_s)
        t.Carteira = k.tipoCarteira.trimmed() == u"tctSimples"_s ? u"1"_s : u"2"_s;
    if (c.banco() == u"756"_s)
        t.CodigoMora = u"1"_s;
    if (k.opcoes.EnviarNumParcela()) {
        t.TotalParcelas = l.v("NUMPARCELA").toInt();
        t.Parcela = l.v("NUMPARCELA").toInt();
    }
    // Without the option the fine starts on the due date; with 5 days, a title due on the 10th is
    // fined from the 15th.
    t.DataMulta = v.vencimento.addDays(k.opcoes.DiasMulta().value_or(0));
    // Date and rate are read back from the title, which must already be filled.
    if (k.tipoCobranca == u"cobBancoSafra"_s && t.PercentualMulta > 0)
        t.ValorAbatimento = abatimentoSafra(t);
    // Judged from the number as it stands in the title, not from the plain boleto number passed
    // in.
    if (c.banco() == u"748"_s)
        t.CodigoGeracao = RetornaCodigoTamanhoNossoNumero(t.NossoNumero);
    mensagem(c, t);
}

} // namespace

OpcoesRemessa OpcoesRemessaACBr()
{
    OpcoesRemessa op;
    op.prefixoErro = u"Erro ao gerar arquivo de remessa. Msg Org: "_s;
    op.preenche = [](CorridaRemessa &c, MotorBoleto &motor) {
        preparaBanco(c, motor.Lote());
        preparaCedente(c, motor.Lote());
        preparaArquivo(c, motor.Lote());
        for (qsizetype i = 0; i < c.linhas().size(); ++i) {
            const LinhaRemessa l = c.linha(i);
            // The boleto number as it is: no prefix rule on this road.
            const QString nosso = QString::number(l.v("BOLID").toLongLong());
            // Ask this for every row, even one that adds no title: the run also keeps the row's
            // instalment here, for its mark.
            if (c.novoTitulo(l, nosso))
                preencheTitulo(c, motor, l, nosso);
        }
        // This filling has no refusal of its own to report; a bad option leaves as an exception
        // instead.
        return true;
    };
    return op;
}

} // namespace tarvo::receivables
