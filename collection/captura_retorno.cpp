#include "collection/captura_retorno.h"

#include "collection/conta_cobrebem.h"
#include "collection/motor_cobrebem.h"
#include "collection/corte_nosso_numero.h"
#include "collection/resolucao_nosso_numero.h"
#include "framework/app/release_password_check.h"
#include "framework/app/rights.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_file.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "collection/geracao_remessa.h"
#include "collection/liquidacao_retorno.h"
#include "receivables/receivables_menu.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <algorithm>
#include <tuple>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

QVariant nuloSeVazio(const QDate &d) { return d.isValid() ? QVariant(d.startOfDay()) : QVariant(); }

struct ParcelaDoBoleto {
    ParcelaBaixa p;
    double vrPar = 0;
    bool paga = false;
};

QList<ParcelaDoBoleto> travaParcelas(db::Database &db, int empresa, int nosso)
{
    QSqlQuery q = db::lockRows(
        db,
        u"SELECT COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR, DT_PAGTO FROM CR_PARCELAS"
        " WHERE COD_EMP = ? AND BOLID = ? ORDER BY TITULO, PARCELA"_s,
        {empresa, nosso});
    QList<ParcelaDoBoleto> out;
    while (q.next()) {
        ParcelaDoBoleto r;
        r.p.codFil = q.value(0).toInt();
        r.p.titulo = q.value(1).toInt();
        r.p.tipo = q.value(2).toString().trimmed();
        r.p.serie = q.value(3).toString().trimmed();
        r.p.parcela = q.value(4).toInt();
        r.vrPar = q.value(5).toDouble();
        r.paga = !q.value(6).isNull();
        out << r;
    }
    return out;
}

// Settles the boleto's open instalments in one receipt batch: the paid amount and the interest
// go to the first, whose value absorbs discount and abatement.
void liquidaBoleto(db::Database &db, const SP_ERP_OcorrenciaRetorno_Args &c, int empresa,
                   int nosso, QList<ParcelaDoBoleto> abertas)
{
    QDate data = c.DataCredito;
    if (!data.isValid())
        data = c.DataOcorrencia;
    const double juros = c.ValorJuros;
    const double desconto = c.ValorDesconto;
    const double recebido = ArredondaValor(c.ValorPago.value_or(0) + juros, 2);
    const QString usuario = c.Usuario;
    const QVariant forma = c.FormaPagamento ? QVariant(*c.FormaPagamento) : QVariant();
    double outras = 0;
    for (qsizetype i = 1; i < abertas.size(); ++i)
        outras += abertas[i].vrPar;
    const int lote = ObtemLoteRecebimento(db, empresa);
    for (qsizetype i = 0; i < abertas.size(); ++i) {
        ParcelaBaixa &p = abertas[i].p;
        p.dataPagto = data;
        p.juros = i == 0 ? juros : 0;
        p.desconto = i == 0 ? desconto : 0;
        p.valorPago = i == 0 ? ArredondaValor(recebido - outras, 2) : abertas[i].vrPar;
        BaixaTituloReceber(db, empresa, p, forma, usuario);
        IncluiParcelaRecebimento(db, empresa, p, lote, 0, u"Null"_s);
    }
    PagamentoBaixa pg;
    pg.codFpg = forma.toInt();
    pg.valorPago = recebido;
    pg.dtPagto = data;
    pg.dtMovto = data;
    pg.usuario = usuario;
    IncluiPagamentoRecebimento(db, empresa, lote, 1, pg, 0, u"Null"_s);
    db.write(u"UPDATE CB_BOLETOCOBRANCA SET OCORETORNO = ?, DT_OCORRETORNO = ?, VLR_PAGO = ?,"
             " DT_CREDITO = ?, VLR_JUROSMORA = ?, MOTIVO_OCO_RET = ? WHERE COD_EMP = ? AND"
             " NOSSONUMERO = ?"_s,
             {c.Ocorrencia.left(2), nuloSeVazio(c.DataOcorrencia), recebido, nuloSeVazio(data),
              juros, c.MotivoRetorno.left(60), empresa, nosso});
}

} // namespace

// A paid boleto settles its open instalments; a boleto already settled is refused before
// anything is written, so a return captured again posts nothing. Other occurrences (no paid
// value) record the occurrence on the instalments and the boleto.
// Definitions, shared by the CobreBem road and the escritural centre: the instalments of the
// boleto (BOLID) are locked first; an instalment already paid (DT_PAGTO set) is skipped and
// never settled twice, and when none is open the call fails with its message and writes
// nothing. A settlement is one receipt batch through the settlement writers: each open
// instalment is written off (the first takes the paid value net of the others, the interest
// and the discount), the payment row carries the amount received, and the boleto keeps the
// occurrence, its date, the amount and the credit date. ValorAbatimento and ValorDespesaCob
// are taken for the record of the call only: the amount paid already reflects them.
SP_ERP_OcorrenciaRetorno_Result SP_ERP_OcorrenciaRetorno(db::Database &db,
                                                         const SP_ERP_OcorrenciaRetorno_Args &c)
{
    const int empresa = c.Empresa;
    const int nosso = c.NossoNumeroBanco;
    SP_ERP_OcorrenciaRetorno_Result result;
    result.Encontrado = 0;
    result.BolId = nosso;
    db::Transaction tx(db);
    const QList<ParcelaDoBoleto> parcelas = travaParcelas(db, empresa, nosso);
    if (parcelas.isEmpty())
        return result;
    const QString ocorrencia = c.Ocorrencia.left(2);
    const QVariant dataOcorrencia = nuloSeVazio(c.DataOcorrencia);
    if (!c.ValorPago) {
        db.write(u"UPDATE CR_PARCELAS SET OCO_RET = ?, DT_OCO_RET = ? WHERE COD_EMP = ? AND"
                 " BOLID = ? AND DT_PAGTO IS NULL"_s,
                 {ocorrencia, dataOcorrencia, empresa, nosso});
        db.write(u"UPDATE CB_BOLETOCOBRANCA SET OCORETORNO = ?, DT_OCORRETORNO = ?,"
                 " MOTIVO_OCO_RET = ? WHERE COD_EMP = ? AND NOSSONUMERO = ?"_s,
                 {ocorrencia, dataOcorrencia, c.MotivoRetorno.left(60), empresa, nosso});
    } else {
        QList<ParcelaDoBoleto> abertas;
        for (const ParcelaDoBoleto &r : parcelas)
            if (!r.paga)
                abertas << r;
        if (abertas.isEmpty())
            throw Error(u"Boleto já liquidado anteriormente; nada foi lançado."_s);
        liquidaBoleto(db, c, empresa, nosso, abertas);
    }
    tx.commit();
    result.Encontrado = 1;
    return result;
}

// "02": the bank registered the boleto; its unpaid instalments and the boleto carry the mark.
SP_ERP_OcorrenciaRegistro_Result SP_ERP_OcorrenciaRegistro(db::Database &db,
                                                           const SP_ERP_OcorrenciaRegistro_Args &c)
{
    const int empresa = c.Empresa;
    bool ok = false;
    const int nosso = c.NossoNumeroBanco.trimmed().toInt(&ok);
    SP_ERP_OcorrenciaRegistro_Result result;
    result.Encontrado = 0;
    if (!ok)
        return result;
    db::Transaction tx(db);
    if (travaParcelas(db, empresa, nosso).isEmpty())
        return result;
    const QString ocorrencia = c.Ocorrencia.left(2);
    const QVariant data = nuloSeVazio(c.DataOcorrencia);
    db.write(u"UPDATE CR_PARCELAS SET OCO_REG = ?, DT_OCO_REG = ? WHERE COD_EMP = ? AND"
             " BOLID = ? AND DT_PAGTO IS NULL"_s,
             {ocorrencia, data, empresa, nosso});
    db.write(u"UPDATE CB_BOLETOCOBRANCA SET OCO_REG = ?, MOTIVO_OCO_RET = ? WHERE COD_EMP = ?"
             " AND NOSSONUMERO = ?"_s,
             {ocorrencia, c.MotivoRegistro.left(60), empresa, nosso});
    tx.commit();
    result.Encontrado = 1;
    return result;
}

namespace {

int codigoItem(const QString &item) { return item.section(u'-', 0, 0).trimmed().toInt(); }

QString moeda(double v) { return formatFloat(u"#,###,##0.00"_s, v); }

// The component's number rule: the document number in the new model, the bank number cut by
// the bank's table in the old one; a number with a letter names no boleto.
NumeroTituloRetorno numeroCobreBem(const collection::CarteiraRetorno &cr, const QString &banco,
                                   const collection::TituloRetornoMotor &t)
{
    const QString ocorrencia =
        t.dataOcorrencia.isValid() ? t.dataOcorrencia.toString(u"dd/MM/yyyy"_s) : QString();
    const collection::NumeroRetorno nr = collection::NumeroBancoRetorno(
        cr, {t.seuNumero, t.nossoNumero, t.dataCreditoTexto, ocorrencia, t.pagamento});
    NumeroTituloRetorno n;
    n.ignorar = nr.ignorar;
    n.numero = nr.numero.trimmed();
    n.semBoleto = !collection::NossoNumeroLegivel(t.nossoNumero, banco);
    n.lido = n.numero.isEmpty() ? t.nossoNumero : n.numero;
    n.sistema = t.seuNumero;
    n.dataOcorrencia = ocorrencia;
    n.dataCredito = nr.dataCredito;
    n.pagamento = nr.pagamento;
    return n;
}

using Carteira = LinhaCarteiraRetorno;

struct Captura {
    db::Database &db;
    const PedidoCaptura &p;
    Carteira k;
    collection::CarteiraRetorno cr;
    QString banco, car;
    QDate ultimoFechamento;
    ParametrosJurosDesconto par;
    ResultadoCaptura r;

    int empresa() const { return p.usuario.company; }

    // The one capture with the CobreBem road's rules.
    void captura(const QList<collection::TituloRetornoMotor> &titulos)
    {
        ContextoCapturaRetorno c =
            ContextoCapturaRetorno::de(p.usuario, banco, car, p.formaPagto);
        c.portador = p.portador;
        c.ultimoFechamento = ultimoFechamento;
        c.carteiraRetorno = k;
        c.par = par;
        c.codigosLiquidacao = {k.s("COD_OCO_LIQ1"), k.s("COD_OCO_LIQ2"), k.s("COD_OCO_LIQ3")};
        OpcoesCapturaRetorno o;
        o.numero = [this](const collection::TituloRetornoMotor &t) {
            return numeroCobreBem(cr, banco, t);
        };
        ResultadoCapturaTitulos rt;
        rt.captura = std::move(r);
        CapturaTitulosRetorno(db, titulos, c, o, rt);
        r = std::move(rt.captura);
    }

    void totais()
    {
        const TotaisCaptura &t = r.totais;
        r.linhas << u"**** Totalização ****"_s
                 << u"Valor Total Original dos Títulos Pagos.......: R$ "_s + moeda(t.original)
                 << u"Valor Total Pago.............................: R$ "_s + moeda(t.pago)
                 << u"Valor Juros Pago.............................: R$ "_s + moeda(t.juros)
                 << u"Valor Total de Desconto......................: R$ "_s + moeda(t.desconto)
                 << u"Valor Total de Abatimentos...................: R$ "_s + moeda(t.abatimento);
        if (!p.portador.trimmed().isEmpty())
            r.linhas << u"Valor Total integrado ao Caixas e Bancos.....: R$ "_s +
                            moeda(t.integrado);
        r.linhas << u"Quantidade de Boletos Liquidados.............: "_s +
                        QString::number(t.liquidados)
                 << u"Quantidade de Erros na Liquidação............: "_s +
                        QString::number(t.erros)
                 << u"Quantidade de Ocorrência de Registros (02)...: "_s +
                        QString::number(t.registros)
                 << u"Quantidade de Outras Instruções Bancárias....: "_s +
                        QString::number(t.outras);
    }

    void integra()
    {
        const int portador = codigoItem(p.portador);
        if (portador <= 0)
            return;
        const auto holder = treasury::TdmCaixaeBancos(db).Portador(empresa(), portador);
        IntegracaoRetorno in;
        in.portador = p.portador;
        in.conta = p.conta;
        in.contrapartida = p.contrapartida;
        in.total = r.totais.integrado;
        in.historico = p.historico;
        in.bruto = k.valor("INTEGRACAO_CAIXAS_BANCOS").toInt() == 1;
        in.codFilPortador = holder ? holder->codFil : 0;
        if (p.aoIntegrarCaixa)
            p.aoIntegrarCaixa();
        IntegraLiquidacaoBoletosCaixa(db, p.usuario, r.titulos, in, r.memo1, r.memo2);
    }
};

// The account's portfolio data; the engine reads the file through it.
void configuraConta(collection::ContaCobreBem &conta, const Carteira &k)
{
    if (!conta.Conectado())
        conta.Conecta();
    conta.Define(u"CodigoAgencia"_s, k.s("AGENCIA"));
    conta.Define(u"NumeroContaCorrente"_s, k.s("CONTACORRENTE"));
    conta.Define(u"CodigoCedente"_s, k.s("COD_CEDENTE"));
    conta.Define(u"ArquivoRetorno.Layout"_s, k.s("LAYOUT_ARQ_REM"));
}

// The conference report.
constexpr double kLargura = 277.0;
const QString kMoedaLinha = u"#,0.00;-#,0.00"_s;
const QString kMoedaResumo = u"#,##0.00"_s;

report::Row linhaConferencia(const TituloBaixadoCR &t)
{
    return {{u"TITULO"_s, t.titulo},
            {u"TIPO"_s, t.tipo},
            {u"NOME_FANTASIA"_s, t.nomeFantasia},
            {u"BOLID"_s, t.bolId},
            {u"VR_ORIGINAL"_s, t.vrOriginal.toDouble()},
            {u"VR_PAGO"_s, t.vrPago.toDouble()},
            {u"VR_JUROS"_s, t.vrJuros.toDouble()},
            {u"VR_MULTA"_s, t.vrMulta.toDouble()},
            {u"JUROS_MULTA"_s, t.vrJuros.toDouble() + t.vrMulta.toDouble()},
            {u"VR_DESCONTO"_s, t.vrDesconto.toDouble()},
            {u"VR_ABATIMENTO"_s, t.vrAbatimento.toDouble()},
            {u"VR_DESPCOB"_s, t.vrDespCob.toDouble()},
            {u"ABAT_DESPCOB"_s, t.vrAbatimento.toDouble() + t.vrDespCob.toDouble()},
            {u"DT_EMISSAO"_s, t.dtEmissao},
            {u"DT_VENCTO_ORIG"_s, t.dtVenctoOrig},
            {u"DT_PAGTO"_s, t.dtPagto},
            {u"COD_OCOR"_s, t.codOcor},
            {u"MOTIVO_OCORRENCIA"_s, t.motivoOcorrencia},
            {u"VENDEDOR"_s, t.vendedor},
            {u"LIQUIDADO"_s, t.liquidado},
            {u"REGISTRADO"_s, t.registrado},
            {u"REJEITADO"_s, t.rejeitado}};
}

// With the collection expense, the columns from "Num. Bol." to "Abatimento" move left to make
// room for "Desp.Cob." before the dates.
constexpr double kRecuoDespesa = 16.0;

double colunaConferencia(double x, bool despesa)
{
    return despesa && x >= 93 && x < 227 ? x - kRecuoDespesa : x;
}

void cabecalhoConferencia(report::Band &ph, const QString &carteira, const QDateTime &emissao,
                          bool despesa, bool agrupado)
{
    const auto f = report::fixedFont(7);
    const auto b = report::fixedFont(7, true);
    ph.text(0, 0, u":: ERP - Tarvo ::"_s, report::reportFont(10, true))
        .text(0, 5, u"Conferência de Captura das Ocorrências dos Boletos"_s,
              report::reportFont(10, true), report::Align::Center, kLargura)
        .text(0, 11, u"Carteira: "_s + carteira, b)
        .text(200, 0, u"Data/Hora :"_s, b)
        .text(222, 0, emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s), f)
        .pageNumber(200, 4, 40, u"Página : %1"_s, report::Align::Left, b);
    const double y = 16;
    const char16_t *vencto = agrupado ? u"Dt. Vencto" : u"Dt.Vencto";
    // The last heading runs past the page in one line: its two halves go one under the other.
    const char16_t *pagto = agrupado ? u"Dt. Registro/" : u"Dt.Registro/";
    const char16_t *pagto2 = agrupado ? u"Dt. Pagto" : u"Dt Pagto";
    const std::pair<double, const char16_t *> col[] = {{0, u"Título"},
                                                       {23, u"Tipo"},
                                                       {32, u"Cliente"},
                                                       {93, u"Num. Bol."},
                                                       {114, u"Vr. Orig."},
                                                       {135, u"Vr. Pago"},
                                                       {156, u"Juros"},
                                                       {173, u"Multa"},
                                                       {190, u"Descto"},
                                                       {207, u"Abatimento"},
                                                       {227, u"Dt.Emissão"},
                                                       {244, vencto},
                                                       {261, pagto}};
    for (const auto &[x, t] : col)
        ph.text(colunaConferencia(x, despesa), y, QString::fromUtf16(t), b);
    if (despesa)
        ph.text(227 - kRecuoDespesa - 1, y, u"Desp.Cob."_s, b);
    ph.text(0, y + 3.5, u"Ocor."_s, b).text(12, y + 3.5, u"Motivo Rejeição"_s, b);
    ph.text(261, y + 3.5, QString::fromUtf16(pagto2), b);
    ph.line(0, y + 7.5, kLargura, y + 7.5).height(y + 8.5);
}

void detalheConferencia(report::Band &d, bool despesa)
{
    const auto f = report::fixedFont(7);
    const auto R = report::Align::Right, L = report::Align::Left;
    const auto x = [despesa](double c) { return colunaConferencia(c, despesa); };
    d.height(8)
        .field(0, 0, 22, u"TITULO"_s, {}, L, f)
        .field(23, 0, 8, u"TIPO"_s, {}, L, f)
        .field(32, 0, despesa ? 60 - kRecuoDespesa : 60, u"NOME_FANTASIA"_s, {}, L, f)
        .field(x(93), 0, 20, u"BOLID"_s, {}, L, f)
        .field(x(114), 0, 20, u"VR_ORIGINAL"_s, kMoedaLinha, R, f)
        .field(x(135), 0, 20, u"VR_PAGO"_s, kMoedaLinha, R, f)
        .field(x(156), 0, 16, u"VR_JUROS"_s, kMoedaLinha, R, f)
        .field(x(173), 0, 16, u"VR_MULTA"_s, kMoedaLinha, R, f)
        .field(x(190), 0, 16, u"VR_DESCONTO"_s, kMoedaLinha, R, f)
        .field(x(207), 0, 18, u"VR_ABATIMENTO"_s, kMoedaLinha, R, f);
    if (despesa)
        d.field(227 - kRecuoDespesa, 0, 15, u"VR_DESPCOB"_s, kMoedaLinha, R, f);
    d.field(227, 0, 16, u"DT_EMISSAO"_s, u"dd/MM/yyyy"_s, L, f)
        .field(244, 0, 16, u"DT_VENCTO_ORIG"_s, u"dd/MM/yyyy"_s, L, f)
        .field(261, 0, 16, u"DT_PAGTO"_s, u"dd/MM/yyyy"_s, L, f)
        .field(0, 3.5, 10, u"COD_OCOR"_s, {}, L, f)
        .field(12, 3.5, 200, u"MOTIVO_OCORRENCIA"_s, {}, L, f);
}

// The summary of the whole capture, under `titulo`.
void resumoConferencia(report::Band &s, const QString &titulo, const ResultadoCaptura &r,
                       bool despesa, bool agrupado)
{
    const auto f = report::fixedFont(8);
    const auto b = report::fixedFont(8, true);
    const TotaisCaptura &t = r.totais;
    std::vector<std::pair<const char16_t *, QString>> linhas = {
        {u"Valor Total Original dos Títulos Pagos........: R$",
         formatFloat(kMoedaResumo, t.original)},
        {u"Valor Total Pago..........................................: R$",
         formatFloat(kMoedaResumo, t.pago)},
        {u"Valor Total Juros e Multa............................: R$",
         formatFloat(kMoedaResumo, t.juros)},
        {u"Valor Total Desconto...................................: R$",
         formatFloat(kMoedaResumo, t.desconto)},
        {u"Valor Total Abatimentos.............................: R$",
         formatFloat(kMoedaResumo, t.abatimento)},
        {u"Qtd. Boletos Liquidados..............................:", QString::number(t.liquidados)},
        {u"Qtd. Boletos Registrados............................:", QString::number(t.registros)},
        {u"Qtd. Outras Instruções Bancárias...............:", QString::number(t.outras)}};
    if (despesa && agrupado)
        linhas[4] = {u"Valor Total Abatimentos/Desp.Cobrança...: R$",
                     formatFloat(kMoedaResumo, t.abatimento + t.despesa)};
    else if (despesa)
        linhas.insert(linhas.begin() + 5, {u"Valor Total Despesas de Cobrança.............: R$",
                                           formatFloat(kMoedaResumo, t.despesa)});
    s.text(0, 2, titulo, b, report::Align::Center, kLargura);
    double y = 7;
    for (const auto &[rotulo, valor] : linhas) {
        s.text(60, y, QString::fromUtf16(rotulo), f)
            .text(150, y, valor, f, report::Align::Right, 30);
        y += 4;
    }
    if (r.memo1.visivel) {
        y += 1;
        for (const QString &linha : r.memo1.linhas) {
            s.text(0, y, linha, f);
            y += 4;
        }
    }
    s.height(y + 1);
}

// The group footer of the per-seller layout: the seller's own sums.
void resumoVendedor(report::Band &g, bool despesa)
{
    const auto f = report::fixedFont(7);
    const auto b = report::fixedFont(7, true);
    g.height(13).text(0, 1, u"-- Resumo da Captura de Ocorrências Por Vendedor --"_s, b,
                      report::Align::Center, kLargura);
    const std::tuple<double, const char16_t *, const char16_t *, QString> somas[] = {
        {0, u"Vr. Orig.", u"VR_ORIGINAL", kMoedaResumo},
        {32, u"Vr. Pago", u"VR_PAGO", kMoedaResumo},
        {64, u"Juros e Multa", u"JUROS_MULTA", kMoedaResumo},
        {96, u"Descto", u"VR_DESCONTO", kMoedaResumo},
        {128, despesa ? u"Abat./Desp.Cob." : u"Abatimento",
         despesa ? u"ABAT_DESPCOB" : u"VR_ABATIMENTO", kMoedaResumo},
        {160, u"Liquidados", u"LIQUIDADO", u"0"_s},
        {192, u"Registrados", u"REGISTRADO", u"0"_s},
        {224, u"Rejeitados", u"REJEITADO", u"0"_s}};
    for (const auto &[x, rotulo, campo, mascara] : somas) {
        g.text(x, 5, QString::fromUtf16(rotulo), b, report::Align::Right, 30);
        g.sum(x, 8.5, 30, QString::fromUtf16(campo), mascara, f);
    }
}

} // namespace

void ExigeDireitoCaptura(db::Database &db, int empresa, int usuario)
{
    app::exigeDireito(db, empresa, usuario, SistemaContasReceber(), kMenuCobrancaEscritural,
                      kItemCapturaLiquidacoes, app::Direito::Incluir);
}

QString NomeAposCaptura(const QString &caminho, const QString &extensao)
{
    const QFileInfo info(caminho);
    const QString nome = info.fileName();
    const qsizetype ponto = nome.indexOf(u'.');
    const QString base = ponto < 0 ? nome : nome.left(ponto);
    const QString pasta = caminho.left(caminho.size() - nome.size());
    return pasta + base + extensao.trimmed();
}

ResultadoCaptura CapturaRetorno(db::Database &db, collection::MotorCobreBem &motor,
                                const PedidoCaptura &p)
{
    // Bank files are guarded here too, not only by the menu.
    ExigeDireitoCaptura(db, p.usuario.company, p.codUsuario);
    const QString banco = p.banco.trimmed();
    const QString car = p.carteira.left(3).trimmed();
    Captura c{db, p, LeCarteiraRetorno(db, p.usuario.company, banco, car), {}, banco, car};
    c.cr = {banco, c.k.s("COD_CEDENTE"), c.k.s("OUT_DAD_CONF2"), c.k.s("LAYOUT_ARQ_REM"),
            c.k.s("NOVO_MODELO_CAP"),
            LeOpcoesCarteira(db, ChaveRemessa{p.usuario.company, 0, banco, car})};
    c.par = LeParametrosJurosDesconto(db, p.usuario.company);
    const int portador = codigoItem(p.portador);
    if (portador > 0) {
        treasury::TdmCaixaeBancos cx(db);
        const auto holder = cx.Portador(p.usuario.company, portador);
        if (holder)
            c.ultimoFechamento = cx.UltimoFechamento(p.usuario.company, holder->codFil, portador);
    }
    c.r.memo1.linhas = c.r.memo2.linhas = QStringList{u" Boletos com divergência no DESCONTO:"_s};
    if (!motor.Instalado())
        throw Error(collection::msgMotorNaoInstalado(motor.Nome()));
    configuraConta(motor.Conta(), c.k);
    const QList<collection::TituloRetornoMotor> titulos =
        motor.LerRetorno(QDir(c.k.s("DIRRETORNO")).filePath(p.arquivo));
    if (titulos.isEmpty()) {
        c.r.mensagem =
            u"Não há Ocorrências de Cobrança neste arquivo ou arquivo fora das especificações."_s;
        return std::move(c.r);
    }
    // A failure undoes that boleto only; those settled before and after it stay settled.
    c.captura(titulos);
    const QString capturado = QDir(c.k.s("DIRRETORNO")).filePath(p.arquivo);
    const QString novo = NomeAposCaptura(capturado, c.k.s("EXTREMESSAPOSCAP"));
    c.totais();
    // The cash posting and the new name together: a refused posting keeps the name.
    db::Transaction tx(db);
    db::renomeiaArquivoNaTransacao(db, capturado, novo);
    c.integra();
    tx.commit();
    c.r.arquivoRenomeado = novo;
    return std::move(c.r);
}

ResultadoValidacao ValidaIntegracao(db::Database &db, const PedidoCaptura &p,
                                    app::ReleasePasswordCheck &senhas)
{
    const int empresa = p.usuario.company;
    const int portador = codigoItem(p.portador);
    const bool obrigatorio =
        db.scalar(u"SELECT OBRIG_VINC_CXBC FROM CR_PARAMETROS"_s).toString().trimmed() == u"S"_s;
    if (obrigatorio && portador <= 0)
        return {ValidacaoCaptura::Recusada, u"Obrigatório vínculo de Portador(Caixa e Bancos)"_s};
    if (portador <= 0)
        return {};
    treasury::TdmCaixaeBancos cx(db);
    const auto holder = cx.Portador(empresa, portador);
    if (!holder)
        return {ValidacaoCaptura::Recusada,
                u"Portador %1 do Caixa e Bancos não encontrado."_s.arg(portador)};
    if (p.filialCaptura > 0 && holder->codFil != p.filialCaptura)
        return {ValidacaoCaptura::Recusada,
                u"O portador de integração do Caixa e Bancos deve ser da mesma filial de captura"
                " do arquivo Retorno!"_s};
    const QString hash = db.scalar(u"SELECT SENHA FROM CX_PORTADOR WHERE COD_EMP = ? AND"
                                   " COD_FIL = ? AND COD_PORT = ?"_s,
                                   {empresa, holder->codFil, portador})
                             .toString()
                             .trimmed();
    if (!hash.isEmpty() &&
        (p.senha.isEmpty() ||
         senhas.check(db, u"PORTADOR %1 %2"_s.arg(empresa).arg(portador), [&] { return hash; },
                      p.senha, u"(portador %1 na captura de retorno)"_s.arg(portador)) !=
             app::ResultadoLiberacao::Concedida))
        return {ValidacaoCaptura::PedeSenha, QString()};
    if (treasury::SP_ERP_CONSCXMOVIMSALDO(
            db, {.PCOD_EMP = empresa, .PCOD_FIL = holder->codFil, .PCOD_PORT = portador, .PTIPO = 3})
            .value(0, u"DT_ULTFECHTO"_s)
            .isNull())
        return {ValidacaoCaptura::Recusada, u"Inicialização do portador não encontrada!"_s};
    if (p.conta.trimmed().isEmpty())
        return {ValidacaoCaptura::Recusada,
                u"Conta de integração Caixa e Bancos deve ser preenchida !"_s};
    return {};
}

} // namespace tarvo::receivables

namespace tarvo::receivables {

QList<TituloBaixadoCR> OrdenaConferencia(QList<TituloBaixadoCR> titulos, OrdemConferencia ordem)
{
    if (ordem == OrdemConferencia::Vencimento) {
        std::stable_sort(titulos.begin(), titulos.end(), [](const auto &a, const auto &b) {
            return std::tuple(a.dtVenctoOrig, a.codOcor, a.bolId.toLongLong()) <
                   std::tuple(b.dtVenctoOrig, b.codOcor, b.bolId.toLongLong());
        });
    } else if (ordem == OrdemConferencia::Vendedor) {
        std::stable_sort(titulos.begin(), titulos.end(),
                         [](const auto &a, const auto &b) { return a.vendedor < b.vendedor; });
    }
    return titulos;
}

report::Document ImprimeConferenciaCaptura(const ResultadoCaptura &r, const QString &carteira,
                                           OrdemConferencia ordem, const QDateTime &emissao,
                                           const LayoutConferencia &layout)
{
    report::BandReport rel(report::PageSetup::a4(report::Orientation::Landscape));
    const bool porVendedor = ordem == OrdemConferencia::Vendedor;
    const bool despesa = layout.despesaCobranca;
    cabecalhoConferencia(rel.pageHeader(), carteira, emissao, despesa,
                         porVendedor && layout.vendedorNaOrdemDaCaptura);
    detalheConferencia(rel.detail(), despesa);
    if (porVendedor) {
        rel.setGroup(u"VENDEDOR"_s);
        rel.groupHeader()
            .height(5)
            .text(0, 0.5, u"Vendedor:"_s, report::fixedFont(8, true))
            .field(20, 0.5, 120, u"VENDEDOR"_s, {}, report::Align::Left,
                   report::fixedFont(8, true));
        resumoVendedor(rel.groupFooter(), despesa);
    }
    resumoConferencia(rel.summary(),
                      porVendedor ? u"-- Resumo Total da Captura de Ocorrências --"_s
                                  : u"-- Resumo da Captura de Ocorrências --"_s,
                      r, despesa, porVendedor);
    report::ReportRun run(rel);
    const OrdemConferencia ordemLinhas =
        porVendedor && layout.vendedorNaOrdemDaCaptura ? OrdemConferencia::Captura : ordem;
    for (const TituloBaixadoCR &t : OrdenaConferencia(r.titulos, ordemLinhas))
        run.addRow(linhaConferencia(t));
    return run.finish();
}

QString CaminhoPdfConferencia(const QString &banco, const QString &carteira, const QString &arquivo,
                              const QDateTime &quando)
{
    const QString nome = QFileInfo(arquivo).fileName();
    return homePath(u"Log_Cap_Bol"_s) + u'/' + banco.trimmed() + u'_' + carteira + u'_' +
           nome.section(u'.', 0, 0) + u'_' + quando.toString(u"dd_MM_yy_hh_mm_ss"_s) + u".PDF"_s;
}

} // namespace tarvo::receivables
