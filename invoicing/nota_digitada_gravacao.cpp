#include "invoicing/nota_digitada_gravacao.h"

#include "commercial/payment_terms.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "invoicing/invoice_discounts.h"
#include "invoicing/invoice_fiscal_values.h"
#include "invoicing/invoice_item_products.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/livro_saida.h"
#include "invoicing/nota_digitada_cabecalho.h"
#include "invoicing/nota_digitada_conferencia.h"
#include "invoicing/nota_digitada_declaracoes.h"
#include "invoicing/nota_digitada_exportacao.h"
#include "invoicing/nota_digitada_importacao.h"
#include "invoicing/nota_digitada_participante.h"
#include "invoicing/nota_digitada_referencias.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/order_volumes.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "receivables/titulo_pedido.h"

#include <QDateTime>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

double numero(const RegistroNf &r, const QString &coluna)
{
    return r.value(coluna).toDouble();
}

double somaColuna(const NotaDigitada &nota, const QString &coluna)
{
    double s = 0;
    for (const ItemRascunhoNf &ir : nota.itens)
        s += numero(ir.campos, coluna);
    return s;
}

bool notaImportacao(db::Database &db, const NotaDigitada &nota)
{
    return !nota.declaracoesImportacao.empty() ||
           CfopImportacao(db, nota.codEmp, aparado(nota.cabecalho.value(u"CFOP"_s)));
}

// The ICMS-credit invoice only adds up its lines: their totals (type "0") or ICMS ("1").
void totaisCreditoIcms(NotaDigitada &nota, const QString &tipo)
{
    RegistroNf &h = nota.cabecalho;
    double soma = 0;
    if (tipo == u"0"_s)
        soma = somaColuna(nota, u"VR_TOTAL"_s);
    else if (tipo == u"1"_s)
        soma = somaColuna(nota, u"VR_LV_ICMS"_s);
    h.set(u"PESO_BRUTO"_s, u"0,000"_s).set(u"PESO_LIQ"_s, u"0,000"_s).set(u"FRETE_CONTA"_s, u"9"_s);
    if (tipo == u"1"_s)
        h.set(u"VR_ICMS"_s, ArredondaValor(soma, 2));
    else if (tipo == u"0"_s)
        h.set(u"VR_PRODUTOS"_s, ArredondaValor(soma, 2)).set(u"VR_NF"_s, ArredondaValor(soma, 2));
}

// Freight by weight and the party's state (TIPO_CALC_FRETE 1): each line of a class that takes
// it pays net weight × quantity × the state's rate; the header is rebuilt from the lines.
void fretePorUf(db::Database &db, NotaDigitada &nota)
{
    RegistroNf &h = nota.cabecalho;
    const QString tipo = nota.TipoParticipante == u"F"_s ? u"F"_s : u"C"_s;
    const ParticipanteNota p =
        LeParticipanteNota(db, nota.codEmp, tipo, h.value(u"COD_CLI"_s).toInt());
    const double freteUf = RetornaFreteUF(db, p.uf);
    h.set(u"VR_FRETE"_s, 0.0);
    for (ItemRascunhoNf &ir : nota.itens) {
        QSqlQuery q = db.exec(u"SELECT P.PESO_LIQ, C.HAB_FRETE_UF FROM CE_PRODUTOS P"
                              " LEFT JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND"
                              " C.COD_CLASSES = P.CLASSE WHERE P.COD_EMP = ? AND P.COD_PROD = ?"_s,
                              {nota.codEmp, aparado(ir.campos.value(u"PRODUTO"_s)).toInt()});
        const bool comFrete = q.next() && aparado(q.value(1)) != u"N"_s;
        ir.campos.set(u"VR_FRETE"_s,
                      comFrete ? ArredondaValor(q.value(0).toDouble() *
                                                    numero(ir.campos, u"QTD"_s) * freteUf,
                                                2)
                               : 0.0);
    }
}

} // namespace

bool TotaisNotaDigitada(db::Database &db, NotaDigitada &nota, bool salvando)
{
    RegistroNf &h = nota.cabecalho;
    if (!aparado(h.value(u"NFE_CHAVEACESSO_NFCOMP"_s)).isEmpty() || notaImportacao(db, nota))
        return false;
    const int tratamento = h.value(u"COD_TRAT_FISC"_s).toInt();
    const TratamentoNota t = LeTratamentoNota(db, nota.codEmp, tratamento);
    if (t.habCredAtivoImob == u"S"_s) {
        totaisCreditoIcms(nota, t.tipoCredAtivoImob);
        return true;
    }
    const int indFinal = db.scalar(u"SELECT IND_FINAL FROM NF_TRAT_FISC WHERE COD_EMP = ? AND"
                                   " COD_TRAT_FISC = ?"_s,
                                   {nota.codEmp, tratamento})
                             .toInt();
    if (h.value(u"TIPO_CALC_FRETE"_s).toInt() == 1)
        fretePorUf(db, nota);
    OpcoesValoresFiscaisNF o;
    o.filialNF = nota.codDiv;
    o.notaDigitada = true;
    o.mantemPesosDigitados = !nota.ItensAlterados;
    o.incentivoItens = nota.IncentivoItens;
    o.ufParticipante = LeParticipanteNota(db, nota.codEmp,
                                          nota.TipoParticipante == u"F"_s ? u"F"_s : u"C"_s,
                                          h.value(u"COD_CLI"_s).toInt())
                           .uf;
    o.calculaFcp = salvando;
    o.foraEstado = nota.ForaEstado;
    o.consumidorFinal =
        ConsumidorFinal(db, nota.codEmp, h.value(u"COD_CLI"_s).toInt(), indFinal, {}, {});
    o.partilhaUfDestino = CalculaDifalConsumidorFinal(db, nota.codEmp, h.value(u"COD_CLI"_s).toInt(),
                                                      tratamento);
    const STRetidoNF retido = CalculaValoresFiscaisNF(db, nota, o);
    nota.SomaBCSTRetido = retido.base;
    nota.SomaICMSSTRetido = retido.valor;
    return true;
}

void TotaisImportNotaDigitada(db::Database &db, NotaDigitada &nota)
{
    RegistroNf &h = nota.cabecalho;
    struct Soma {
        const char *cabecalho;
        const char *item;
    };
    static const Soma somas[] = {
        {"DESP_ACESSOR", "VR_DESPACESS"},    {"VR_FRETE", "VR_FRETE"},
        {"VR_SEGURO", "VR_SEGURO"},          {"VR_IPI", "VR_IPI"},
        {"BASE_ICMS", "VR_LV_BASE_CALC_ICMS"}, {"VR_ICMS", "VR_LV_ICMS"},
        {"B_ICMS_SUB", "BC_ICMS_ST"},        {"VR_ICMS_SUB", "VR_ICMS_ST"},
        {"VR_DESCONTO", "VR_DESCONTO"},      {"VR_PIS", "VR_PIS"},
        {"VR_COFINS", "VR_COFINS"},          {"VR_II", "VR_II"},
    };
    for (const Soma &s : somas)
        h.set(QLatin1StringView(s.cabecalho), ArredondaValor(somaColuna(nota, QLatin1StringView(s.item)), 2));
    double produtos = 0, vrNf = 0;
    for (const ItemRascunhoNf &ir : nota.itens) {
        const RegistroNf &it = ir.campos;
        produtos += numero(it, u"VR_TOTAL"_s) + numero(it, u"VR_DESCONTO"_s);
        vrNf += numero(it, u"VR_TOTAL"_s) + numero(it, u"VR_FRETE"_s) + numero(it, u"VR_SEGURO"_s) +
                numero(it, u"VR_IPI"_s) + numero(it, u"VR_DESPACESS"_s) +
                numero(it, u"VR_ICMS_ST"_s);
    }
    h.set(u"VR_PRODUTOS"_s, ArredondaValor(produtos, 2)).set(u"VR_NF"_s, ArredondaValor(vrNf, 2));
    QStringList codigos;
    for (const ItemRascunhoNf &ir : nota.itens)
        codigos << aparado(ir.campos.value(u"PRODUTO"_s));
    const ProdutosDosItens produtosLidos(db, nota.codEmp, u"PESO_BRUTO, PESO_LIQ"_s, codigos);
    double bruto = 0, liquido = 0;
    for (const ItemRascunhoNf &ir : nota.itens)
        if (const QVariantList *p = produtosLidos.produto(aparado(ir.campos.value(u"PRODUTO"_s)))) {
            const double qtd = numero(ir.campos, u"QTD"_s);
            bruto += ArredondaValor(p->at(0).toDouble() * qtd, 3);
            liquido += ArredondaValor(p->at(1).toDouble() * qtd, 3);
        }
    h.set(u"PESO_BRUTO"_s, formatFloat(u"###,##0.000"_s, bruto))
        .set(u"PESO_LIQ"_s, formatFloat(u"###,##0.000"_s, liquido));
}

void MontaParcelasNotaDigitada(db::Database &db, NotaDigitada &nota)
{
    const RegistroNf &h = nota.cabecalho;
    const double vrNf = ArredondaValor(numero(h, u"VR_NF"_s), 2);
    const double desconto = ArredondaValor(nota.TotalDescontoPedido, 2);
    struct Parcela {
        int numero = 0;
        double percentual = 0;
        QDate vencimento;
    };
    std::vector<Parcela> parcelas;
    const int pedido =
        nota.pedidos.empty() ? 0 : nota.pedidos.back().value(u"COD_PED"_s).toInt();
    const QString habDefVencPed =
        aparado(db.scalar(u"SELECT HAB_DEF_VENC_PED FROM CR_PARAMETROS"_s));
    if (habDefVencPed == u"S"_s && pedido > 0) {
        QSqlQuery q = db.exec(u"SELECT PARCELA, DT_VENCTO FROM PV_PEDIDO_PARCELAS WHERE COD_EMP = ?"
                              " AND COD_PED = ? ORDER BY PARCELA"_s,
                              {nota.codEmp, pedido});
        while (q.next())
            parcelas.push_back({q.value(0).toInt(), 0, db::toDate(q.value(1))});
        const double cota =
            parcelas.empty() ? 0 : ArredondaValor(100.0 / double(parcelas.size()), 4);
        for (Parcela &p : parcelas)
            p.percentual = cota;
    }
    if (parcelas.empty()) {
        const commercial::PlanoCondicao plano =
            commercial::LePlanoCondicao(db, nota.codEmp, h.value(u"CPG"_s).toInt());
        const QDate saida = db::toDate(h.value(u"DT_SAIDA"_s));
        const QDate base = saida.isValid() ? saida : db::toDate(h.value(u"DATA"_s));
        for (const commercial::ParcelaCondicao &l : plano.parcelas)
            parcelas.push_back(
                {l.parcela, l.percentual,
                 receivables::RetornaVencimento(db, base, plano.tipoVencimento, l.parcela,
                                                l.intervalo, l.diaSemanaVenc, l.diaFixoVenc)});
    }
    std::vector<double> percentuais;
    for (const Parcela &p : parcelas)
        percentuais.push_back(p.percentual);
    const std::vector<double> valores = commercial::RateiaPorPercentuais(vrNf, percentuais);
    const std::vector<double> partes = commercial::RateiaPorPercentuais(desconto, percentuais);
    const std::optional<DescontoContrato> contrato =
        RetornaDescontoContratoComercial(db, nota.codEmp, h.value(u"COD_CLI"_s).toInt());
    nota.parcelas.clear();
    for (std::size_t i = 0; i < parcelas.size(); ++i) {
        // The contract's rate counts in whole percent.
        const double caixa =
            contrato ? ArredondaValor(std::trunc(contrato->percDesconto) / 100.0 * valores[i], 2)
                     : 0.0;
        nota.parcelas.push_back(
            RegistroNf(u"NF_FATURA"_s)
                .set(u"PARCELA"_s, parcelas[i].numero)
                .set(u"VALOR"_s, valores[i])
                .set(u"DT_VENCTO"_s, parcelas[i].vencimento.isValid()
                                         ? QVariant(QDateTime(parcelas[i].vencimento, QTime(0, 0)))
                                         : QVariant())
                .set(u"VR_DESC_ORIG_PEDIDO"_s, desconto > 0 ? QVariant(partes[i]) : QVariant())
                .set(u"DESCONTO_INST_CAIXA"_s, caixa));
    }
}

namespace {

[[noreturn]] void recusa(const QString &mensagem)
{
    throw Error(mensagem);
}

bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// hh:mm with hours 0-23 and minutes 0-59; blank passes.
bool horaSaidaValida(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == u":"_s)
        return true;
    bool okH = false, okM = false;
    const int h = t.mid(0, 2).toInt(&okH);
    const int m = t.mid(3, 2).toInt(&okM);
    return okH && okM && h >= 0 && h <= 23 && m >= 0 && m <= 59;
}

struct Contexto {
    OperacaoCfop operacao;
    QString ufParticipante;
    QString cfopTratamento;
};

void exige(const std::optional<QString> &recusada)
{
    if (recusada)
        recusa(*recusada);
}

// The whole invoice's checks, before anything is written. Each refusal is an Error.
Contexto confere(db::Database &db, NotaDigitada &nota, int usuario)
{
    RegistroNf &h = nota.cabecalho;
    Contexto c;
    const bool importacao = notaImportacao(db, nota);
    const bool exportacao = CfopExportacao(db, nota.codEmp, aparado(h.value(u"CFOP"_s)));
    if (importacao)
        exige(ValidaDIItensNF(db, nota));
    exige(ValidaValorUnitarioZerado(db, nota, usuario));
    if (h.value(u"CPG"_s).toInt() == 0 && nota.TipoParticipante != u"F"_s) {
        QSqlQuery q = db.exec(u"SELECT CLIGERCR, CLIGERVDA, CPG FROM TCLIENTES WHERE COD_EMP = ?"
                              " AND COD_CLI = ?"_s,
                              {nota.codEmp, h.value(u"COD_CLI"_s)});
        if (q.next() && aparado(q.value(0)) == u"N"_s && aparado(q.value(1)) == u"N"_s &&
            q.value(2).toInt() != 0)
            h.set(u"CPG"_s, q.value(2).toInt());
        else
            recusa(u"Informe a Condição de Pagamento"_s);
    }
    if (!ValidaCFOPTrans(db, nota.codEmp, h.value(u"CFOP"_s)))
        h.set(u"COD_FIL_DEST"_s, QVariant());
    if (!h.value(u"COD_FIL_DEST"_s).isNull() && h.value(u"COD_FIL_DEST"_s).toInt() == nota.codDiv)
        recusa(u"As filiais de origem e destino não podem ser iguais!"_s);
    if (vazio(h.value(u"CFOP"_s)))
        recusa(u"CFOP deve ser preenchido !"_s);
    if (h.value(u"COD_TRAT_FISC"_s).isNull())
        recusa(u"Tratamento Fiscal deve ser preenchido !"_s);
    if (h.value(u"COD_CLI"_s).isNull())
        recusa(u"Cliente/Fornecedor deve ser preenchido !"_s);

    c.operacao = LeOperacaoCfop(db, nota.codEmp, aparado(h.value(u"CFOP"_s)));
    const QString tipo = TipoParticipantePorCfop(c.operacao.est, c.operacao.estorno);
    const int codigo = h.value(u"COD_CLI"_s).toInt();
    QString ie, documento;
    if (tipo == u"C"_s) {
        QSqlQuery q = db.exec(u"SELECT TIPO_VENDA, UF, IE, CNPJ FROM TCLIENTES WHERE COD_EMP = ?"
                              " AND COD_CLI = ?"_s,
                              {nota.codEmp, codigo});
        if (!q.next())
            recusa(u"Cliente não encontrado!"_s);
        if (aparado(q.value(0)) == u"2"_s)
            recusa(u"Não é possivel salvar o lançamento, Cliente com pendência fiscal!"_s);
        c.ufParticipante = aparado(q.value(1));
        ie = q.value(2).toString();
        documento = q.value(3).toString();
    } else {
        const ParticipanteNota p = LeParticipanteNota(db, nota.codEmp, tipo, codigo);
        if (!p.existe)
            recusa(u"Fornecedor não encontrado!"_s);
        c.ufParticipante = p.uf.trimmed();
        ie = p.ie;
        documento = p.cnpj;
    }
    nota.TipoParticipante = tipo;
    if (c.ufParticipante.isEmpty())
        recusa(u"UF inválida!"_s);
    // Foreign parties of imports and exports have no Brazilian documents.
    if (!importacao && !exportacao)
        exige(ValidaDocumentosParticipante(ie, documento, c.ufParticipante));

    QSqlQuery filial = db.exec(u"SELECT UF, VALIDA_EXP_INDIRETA FROM TDIVISAO WHERE COD_EMP = ?"
                               " AND COD_DIV = ?"_s,
                               {nota.codEmp, nota.codDiv});
    if (!filial.next())
        recusa(u"Não foi possível encontrar a UF da filial selecionada"_s);
    const QString ufFilial = aparado(filial.value(0));
    const bool validaExpIndireta = aparado(filial.value(1)) == u"S"_s;
    QSqlQuery trat = db.exec(u"SELECT C.FORA_ESTADO, T.COD_FISCAL FROM NF_TRAT_FISC T JOIN TCFO C"
                             " ON C.COD_EMP = T.COD_EMP AND C.COD_FISCAL = T.COD_FISCAL"
                             " WHERE T.COD_EMP = ? AND T.COD_TRAT_FISC = ?"_s,
                             {nota.codEmp, h.value(u"COD_TRAT_FISC"_s)});
    if (!trat.next())
        recusa(u"CFOP não encontrado!"_s);
    const QString foraEstado = aparado(trat.value(0));
    c.cfopTratamento = aparado(trat.value(1));
    if ((foraEstado == u"N"_s && c.ufParticipante != ufFilial) ||
        (foraEstado == u"S"_s && c.ufParticipante == ufFilial))
        recusa(u"CFOP do lançamento não é válido para a UF do emitente!"_s);
    exige(ValidaTransporteNota(h));
    if (!horaSaidaValida(aparado(h.value(u"NFE_HR_SAIDA"_s))))
        recusa(u"Hora de Saída informada Inválida!"_s);
    if (importacao)
        exige(NormalizaPesosImportacao(h));

    // A returned invoice and a complementary one, decided by this invoice's own keys and
    // references.
    const bool complementar = !vazio(h.value(u"NFE_CHAVEACESSO_NFCOMP"_s));
    const bool devolvida = !vazio(h.value(u"NFE_CHAVEACESSO_NFDEVOL"_s)) ||
                           !nota.devolucoesRef.empty();
    if (complementar && devolvida)
        recusa(u"Não é possível informar em um mesmo lançamento uma NF devolvida e uma NF"
               " complementar. Verifique lançamento!"_s);
    exige(ValidaExportacaoNF(db, nota, c.ufParticipante, validaExpIndireta));
    if (nota.codLanc > 0 &&
        ParametrosNotaFiscal::le(db, nota.codEmp).SEGREGA_PED_FILIAL == u"S"_s)
        RecarregaSegregacaoNota(db, nota);
    return c;
}

// The orders linked in "Total" may be in no other live invoice; their rows are locked until
// the save commits, so two desks linking one order cannot both pass.
void reservaPedidos(db::Database &db, const NotaDigitada &nota)
{
    for (const RegistroNf &p : nota.pedidos) {
        const int pedido = p.value(u"COD_PED"_s).toInt();
        db::lockRows(db, u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                     {nota.codEmp, pedido});
        if (nota.TipoIntegracaoPedido != u"T"_s)
            continue;
        const int outras = db.scalar(u"SELECT COUNT(*) FROM NF_PEDIDO P WHERE P.COD_EMP = ? AND"
                                     " P.COD_PED = ? AND P.COD_LANC <> ? AND "_s +
                                         NotaVivaDoVinculo(db, u"P"_s, u"COD_DIV"_s),
                                     {nota.codEmp, pedido, nota.codLanc})
                                 .toInt();
        if (outras > 0)
            recusa(u"Pedido de Venda já vinculado a uma NF emitida!"_s);
    }
}

// The invoices that billed the orders returned in full lose those links.
void desvinculaDevolucoesTotais(db::Database &db, const NotaDigitada &nota)
{
    for (const RegistroNf &d : nota.devolucoesTotais) {
        const int pedido = d.value(u"COD_PED"_s).toInt();
        // Each link's invoice by its key (see ValorDaNotaDoVinculo), in the links' order.
        QSqlQuery q = db.exec(u"SELECT P.COD_DIV, "_s +
                                  ValorDaNotaDoVinculo(db, u"P"_s, u"COD_DIV"_s, u"L.NF"_s) +
                                  u", "_s +
                                  ValorDaNotaDoVinculo(db, u"P"_s, u"COD_DIV"_s, u"L.SERIE"_s) +
                                  u" FROM NF_PEDIDO P WHERE P.COD_EMP = ? AND P.COD_PED = ?"
                                  " AND P.COD_LANC <> ? AND "_s +
                                  ValorDaNotaDoVinculo(db, u"P"_s, u"COD_DIV"_s, u"1"_s) +
                                  u" IS NOT NULL ORDER BY P.COD_LANC"_s,
                              {nota.codEmp, pedido, nota.codLanc});
        if (!q.next())
            continue;
        const int filial = q.value(0).toInt();
        const int faturada = SP_ERP_DESVINCULARNFPEDIDOVENDA(
                                 db, filial, nota.codEmp, q.value(1).toInt(), aparado(q.value(2)))
                                 .rCOD_LANC.value_or(0);
        if (faturada > 0)
            db.write(u"DELETE FROM NF_PEDIDO WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"
                     " AND COD_PED = ?"_s,
                     {nota.codEmp, filial, faturada, pedido});
    }
}

// What the whole invoice writes besides its draft: references, full-return links, coupons,
// the export group, import declarations with their additions and medicine lots. The export
// rows need an export CFOP and the declarations an import, as their buttons do.
void gravaFilhos(db::Database &db, const NotaDigitada &nota, int codLanc, bool devTotal)
{
    const QVariantMap chave{
        {u"COD_EMP"_s, nota.codEmp}, {u"COD_DIV"_s, nota.codDiv}, {u"COD_LANC"_s, codLanc}};
    if (devTotal)
        for (const RegistroNf &r : nota.devolucoesTotais)
            InsereRegistroNf(db, u"NF_DEV_TOTAL_PEDNF"_s, chave, r);
    for (const RegistroNf &r : nota.cuponsRef)
        InsereRegistroNf(db, u"NF_LANC_CUPOM_REF"_s, chave, r);
    GravaDocumentosReferenciadosNF(db, nota, codLanc);
    const bool exportacao =
        CfopExportacao(db, nota.codEmp, aparado(nota.cabecalho.value(u"CFOP"_s)));
    const bool importacao = notaImportacao(db, nota);
    if (exportacao)
        GravaExportacaoNF(db, nota, codLanc);
    for (const ItemRascunhoNf &ir : nota.itens) {
        if (importacao)
            GravaDIItemNF(db, nota, ir.item, codLanc);
        if (exportacao)
            GravaExportacaoItemNF(db, nota, ir.item, codLanc);
        GravaLotesMedicamentoItemNF(db, nota, ir, codLanc);
    }
}

// Thousandths: whether `qtd` is a whole number of `fator`, without floating remainders.
bool multiploExato(double qtd, double fator)
{
    const qint64 q = std::llround(qtd * 1000);
    const qint64 f = std::llround(fator * 1000);
    return f > 0 && q % f == 0;
}

// The commercial unit of each item, by NF_PARAMETROS.TIPO_FAT_ITEM.
void gravaUnidadesComerciais(db::Database &db, const NotaDigitada &nota, int codLanc)
{
    const int tipo = ParametrosNotaFiscal::le(db, nota.codEmp).TIPO_FAT_ITEM;
    if (tipo != 1 && tipo != 2)
        return;
    QStringList codigos;
    for (const ItemRascunhoNf &ir : nota.itens)
        codigos << aparado(ir.campos.value(u"PRODUTO"_s));
    const ProdutosDosItens produtos(db, nota.codEmp, u"COD_PROD, FATOR, FATORUN"_s, codigos);
    const int cliente = nota.cabecalho.value(u"COD_CLI"_s).toInt();
    for (const ItemRascunhoNf &ir : nota.itens) {
        const QVariantList *p = produtos.produto(aparado(ir.campos.value(u"PRODUTO"_s)));
        if (!p)
            continue;
        const int codProd = p->at(0).toInt();
        const double fator = p->at(1).toDouble();
        const double qtd = numero(ir.campos, u"QTD"_s);
        const double vrUnit = numero(ir.campos, u"VR_UNIT"_s);
        if (tipo == 1 && fator > 0 && multiploExato(qtd, fator)) {
            InsereInfComercialItemNF(db, nota.codEmp, nota.codDiv, codLanc, ir.item, codProd,
                                     std::llround(qtd * 1000) / std::llround(fator * 1000),
                                     vrUnit * fator, aparado(p->at(2)));
        } else if (tipo == 2) {
            if (const std::optional<UnidadeComercial> u = RetornaUnidadeComercialItemNF(
                    db, nota.codEmp, cliente, codProd, qtd, vrUnit))
                InsereInfComercialItemNF(db, nota.codEmp, nota.codDiv, codLanc, ir.item, codProd,
                                         u->qtd, u->vrUnit, u->unid);
        }
    }
}

// What each item row carries by the invoice's shape: the import's own columns only on an
// import, the credit's description only under an ICMS-credit treatment (its ICMS also on type
// "1"), a taxable unit value only above 0, and the accounting account read before.
void preparaItensParaGravar(db::Database &db, const NotaDigitada &nota, RascunhoNf &rascunho)
{
    const bool importacao = notaImportacao(db, nota);
    const TratamentoNota t =
        LeTratamentoNota(db, nota.codEmp, nota.cabecalho.value(u"COD_TRAT_FISC"_s).toInt());
    const bool credito = t.habCredAtivoImob == u"S"_s;
    const bool creditoIcms = credito && t.tipoCredAtivoImob == u"1"_s;
    static const char *const soImportacao[] = {
        "VR_LV_BASE_CALC_ICMS", "NUMERO_FCI", "EX_TIPI", "VR_BC_II", "VR_DESP_ADU_II",
        "VR_IOF_II", "VR_II", "NUM_PED_COMPRA", "NUM_ITEM_PED_COMPRA"};
    for (std::size_t i = 0; i < rascunho.itens.size(); ++i) {
        RegistroNf &it = rascunho.itens[i].campos;
        if (!importacao)
            for (const char *coluna : soImportacao)
                it.set(QLatin1StringView(coluna), QVariant());
        if (!importacao && !creditoIcms)
            it.set(u"VR_LV_ICMS"_s, QVariant());
        if (!credito)
            it.set(u"DESC_PROD_CRED_ICMS"_s, QVariant());
        if (it.value(u"VLR_UNIT_TRIB"_s).toDouble() <= 0)
            it.set(u"VLR_UNIT_TRIB"_s, QVariant());
        const QString conta = qsizetype(i) < nota.ContasContabeisItens.size()
                                  ? nota.ContasContabeisItens.at(qsizetype(i))
                                  : QString();
        it.set(u"COD_CONTA_CONTABIL"_s, conta.isEmpty() ? QVariant() : QVariant(conta));
    }
}

QString reais(double v)
{
    return formatFloat(u"###,##0.00"_s, v);
}

QString reaisVirgula(double v)
{
    return QString::number(ArredondaValor(v, 2), 'f', 2).replace(u'.', u',');
}

// The ST or IPI the treatment moves out of the tax totals into the remarks and the other
// expenses, then the totals again.
void destacaNaInformacaoComplementar(db::Database &db, NotaDigitada &nota)
{
    RegistroNf &h = nota.cabecalho;
    QSqlQuery q = db.exec(u"SELECT DESTACA_ST_INFCPL, DESTACA_IPI_INFCPL, DESTACA_IPI_DEVOL"
                          " FROM NF_TRAT_FISC WHERE COD_EMP = ? AND COD_TRAT_FISC = ?"_s,
                          {nota.codEmp, h.value(u"COD_TRAT_FISC"_s)});
    if (!q.next())
        return;
    const bool st = aparado(q.value(0)) == u"S"_s;
    const bool ipi = aparado(q.value(1)) == u"S"_s;
    const bool devol = aparado(q.value(2)) == u"S"_s;
    if (!st && !ipi && !devol)
        return;
    const double vrSt = numero(h, u"VR_ICMS_SUB"_s);
    const double vrIpi = numero(h, u"VR_IPI"_s);
    const bool regraSt = st && vrSt > 0;
    const bool regraIpi = ipi && vrIpi > 0;
    const bool regraDevol = devol && vrIpi > 0;
    QString obs = h.value(u"OBS"_s).toString();
    double despesas = numero(h, u"DESP_ACESSOR"_s);
    if (regraSt) {
        obs += u" Artigo 34 e 35 da parte I do anexo XV do RICMS/2002 "_s +
               u" Base de cálculo do ICMS substituição: R$"_s + reais(numero(h, u"B_ICMS_SUB"_s)) +
               u" Valor do ICMS substituição: R$"_s + reais(vrSt);
        despesas += vrSt;
    }
    if (regraIpi) {
        obs += u" Valor do IPI: R$"_s + reais(vrIpi);
        despesas += vrIpi;
    }
    if (regraDevol) {
        obs += u" Valor do IPI devolvido: R$"_s + reais(vrIpi);
        h.set(u"IPI_DEVOL"_s, vrIpi);
    }
    h.set(u"OBS"_s, obs).set(u"DESP_ACESSOR"_s, despesas);
    for (ItemRascunhoNf &ir : nota.itens) {
        RegistroNf &it = ir.campos;
        if (regraSt)
            for (const QString &c : {u"BC_ICMS_ST"_s, u"VR_ICMS_ST"_s, u"ST_RED_BC_ICMS_INTERNA"_s,
                                     u"ST_ALIQ_ICMS_INTERNA"_s})
                it.set(c, 0.0);
        if (regraDevol)
            it.set(u"IPI_DEVOL"_s, it.value(u"VR_IPI"_s));
        if (regraIpi || regraDevol)
            for (const QString &c : {u"PERC_IPI"_s, u"VR_IPI"_s, u"BC_IPI"_s})
                it.set(c, 0.0);
    }
    if (regraSt)
        h.set(u"B_ICMS_SUB"_s, 0.0).set(u"VR_ICMS_SUB"_s, 0.0);
    if (regraIpi || regraDevol)
        h.set(u"VR_IPI"_s, 0.0).set(u"VR_TOT_IPI"_s, 0.0);
    // The totals share the grown expenses over the items again.
    TotaisNotaDigitada(db, nota, true);
}

// The header's completion before the write: volumes of the linked orders, the remarks.
void completaCabecalho(db::Database &db, NotaDigitada &nota, const ParametrosNotaFiscal &p)
{
    RegistroNf &h = nota.cabecalho;
    if (p.CALC_QTDVOLUME_PED == u"S"_s && !nota.pedidos.empty()) {
        QList<int> pedidos;
        for (const RegistroNf &r : nota.pedidos)
            pedidos << r.value(u"COD_PED"_s).toInt();
        const QString qtd = CalculaQtdVolumePedido(db, nota.codEmp, 0, pedidos);
        h.set(u"QTD"_s, qtd.trimmed().isEmpty() ? u"1.00"_s : qtd.trimmed());
    }
    if (nota.TipoParticipante == u"F"_s)
        h.set(u"CPG"_s, CpgFornecedor);
    h.set(u"OBS"_s, h.value(u"OBS"_s).toString().remove(u'<').remove(u'>'));
    destacaNaInformacaoComplementar(db, nota);
    QString obs = h.value(u"OBS"_s).toString();
    const QString entrada = aparado(db.scalar(u"SELECT DESTACA_ST_ENTRADA_INFCPL FROM NF_TRAT_FISC"
                                              " WHERE COD_EMP = ? AND COD_TRAT_FISC = ?"_s,
                                              {nota.codEmp, h.value(u"COD_TRAT_FISC"_s)}));
    if (entrada == u"S"_s && nota.SomaBCSTRetido > 0 && nota.SomaICMSSTRetido > 0)
        obs += u" Base de Calculo do ICMS ST: R$"_s + reais(nota.SomaBCSTRetido) +
               u" Imposto Retido Cobravel do Destinatario: R$"_s + reais(nota.SomaICMSSTRetido);
    if (numero(h, u"VL_FCP"_s) > 0)
        obs += u" - Vr ICMS FCP: R$"_s + reaisVirgula(numero(h, u"VL_FCP"_s));
    if (numero(h, u"VL_ICMS_UF_DEST"_s) > 0 || numero(h, u"VL_ICMS_UF_REMET"_s) > 0)
        obs += u" - Vr ICMS UF Destino: R$"_s + reaisVirgula(numero(h, u"VL_ICMS_UF_DEST"_s)) +
               u" - Vr ICMS UF Remetente: R$"_s + reaisVirgula(numero(h, u"VL_ICMS_UF_REMET"_s));
    if (numero(h, u"VR_ICMS_DESONERADO"_s) > 0)
        obs += u" - Vr ICMS Desonerado: R$"_s + reaisVirgula(numero(h, u"VR_ICMS_DESONERADO"_s));
    h.set(u"OBS"_s, obs);
}

QString mensagemFalha(const FalhaGravacaoNf &f)
{
    static const QHash<QString, QString> passos = {
        {u"NF_LANC"_s, u"Ocorreu um Erro NF : \rMsg: %1\rClasse: %2"_s},
        {u"NF_PEDIDO"_s, u"Ocorreu um Erro PEDIDO (NF) : \rMsg: %1\rClasse: %2"_s},
        {u"NF_DEV_TOTAL_PEDNF"_s,
         u"Ocorreu um Erro na gravação do vinculo PEDIDO X NF para processo de Dev. Total :"
         " \rMsg: %1\rClasse: %2"_s},
        {u"NF_SEGREGACAO"_s,
         u"Ocorreu um Erro na gravação da Segregação do Lançamento. : \rMsg: %1\rClasse: %2"_s},
        {u"NF_LANC_CUPOM_REF"_s, u"Ocorreu um erro na gravação dos cupons fiscais relacionados."
                                 " : \rMsg: %1\rClasse: %2"_s},
        {u"NF_LANC_EXPORTACAO"_s,
         u"Ocorreu um erro na gravação dados de Exportação : \rMsg: %1\rClasse: %2"_s},
        {u"NF_LANC_DEVOL_REF"_s, u"Ocorreu um erro na gravação das notas fiscais para devolução"
                                 " relacionadas. : \rMsg: %1\rClasse: %2"_s},
        {u"NF_FATURA"_s, u"Ocorreu um Erro FATURA : \rMsg: %1\rClasse: %2"_s},
    };
    const QString modelo =
        passos.value(f.tabela(), u"Ocorreu um Erro Itens : \rMsg: %1\rClasse: %2"_s);
    return modelo.arg(f.message(), f.classe());
}

} // namespace

QStringList ContasContabeisNotaDigitada(db::Database &db, const NotaDigitada &nota)
{
    const RegistroNf &h = nota.cabecalho;
    const QString cfopCabecalho = aparado(h.value(u"CFOP"_s));
    const OperacaoCfop operacao = LeOperacaoCfop(db, nota.codEmp, cfopCabecalho);
    const QString tipo = TipoParticipantePorCfop(operacao.est, operacao.estorno);
    const QString uf = tipo == u"C"_s
                           ? aparado(db.scalar(u"SELECT UF FROM TCLIENTES WHERE COD_EMP = ? AND"
                                               " COD_CLI = ?"_s,
                                               {nota.codEmp, h.value(u"COD_CLI"_s)}))
                           : LeParticipanteNota(db, nota.codEmp, tipo,
                                                h.value(u"COD_CLI"_s).toInt())
                                 .uf.trimmed();
    QStringList codigos;
    for (const ItemRascunhoNf &ir : nota.itens)
        codigos << aparado(ir.campos.value(u"PRODUTO"_s));
    const ProdutosDosItens produtos(db, nota.codEmp, u"COD_PROD"_s, codigos);
    QStringList contas;
    for (const ItemRascunhoNf &ir : nota.itens) {
        QString conta;
        if (const QVariantList *p = produtos.produto(aparado(ir.campos.value(u"PRODUTO"_s)))) {
            const QString cfopItem = aparado(ir.campos.value(u"CFOP_NFS"_s));
            conta = RetornaContaContabilProduto(db, nota.codEmp, p->at(0).toInt(),
                                                cfopItem.isEmpty() ? cfopCabecalho : cfopItem, uf)
                        .trimmed();
        }
        contas << conta;
    }
    return contas;
}

int GravacaoCompletaNotaDigitada(db::Database &db, NotaDigitada &nota, int usuario)
{
    RegistroNf &h = nota.cabecalho;
    const Contexto c = confere(db, nota, usuario);
    const TratamentoNota trat =
        LeTratamentoNota(db, nota.codEmp, h.value(u"COD_TRAT_FISC"_s).toInt());
    if (trat.ressarcimentoSt != u"S"_s)
        TotaisNotaDigitada(db, nota, true);

    const QDateTime agora = db.serverDateTime();
    h.set(u"USER_CAD"_s, db.scalar(u"SELECT NOME FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                                   " COD_USER = ?"_s,
                                   {nota.codEmp, usuario}))
        .set(u"DT_CAD"_s, QDateTime(agora.date(), QTime(0, 0)))
        .set(u"HR_CAD"_s, agora.toString(u"HH:mm"_s));
    if (aparado(h.value(u"NFE_HR_SAIDA"_s)) == u":"_s)
        h.set(u"NFE_HR_SAIDA"_s, QVariant());
    h.set(u"NF"_s, h.value(u"NF"_s).toInt());
    const ParametrosNotaFiscal parametros = ParametrosNotaFiscal::le(db, nota.codEmp);
    completaCabecalho(db, nota, parametros);
    // The header states the treatment's indicators, which its NF-e requires.
    h.set(u"IND_FINAL"_s, trat.indFinal).set(u"IND_PRES"_s, trat.indPres);

    const bool alteracao = nota.codLanc > 0;
    if (alteracao) {
        // The release numbers and sends the invoice under this row. One numbered or sent since
        // the window read it is not rewritten from what was read: its number would be lost.
        QSqlQuery atual = db::lockRows(
            db, u"SELECT NF, NFE_SITUACAO FROM NF_LANC WHERE "_s + CondicaoNotaPorChave(db),
            {nota.codEmp, nota.codDiv, nota.codLanc});
        if (atual.next() &&
            (atual.value(0).toInt() != h.value(u"NF"_s).toInt() ||
             (h.has(u"NFE_SITUACAO"_s) &&
              aparado(atual.value(1)) != aparado(h.value(u"NFE_SITUACAO"_s)))))
            throw Error(u"A nota foi emitida ou enviada à SEFAZ enquanto estava aberta."
                        " Abra-a novamente para alterá-la."_s);
        atual.finish();
        RemoveLinhasNotaDigitada(db, nota.codEmp, nota.codDiv, nota.codLanc);
    }
    reservaPedidos(db, nota);
    QSqlQuery cfo = db.exec(u"SELECT HAB_DEV_TOTAL_NF FROM TCFO WHERE COD_EMP = ? AND"
                            " COD_FISCAL = ?"_s,
                            {nota.codEmp, aparado(h.value(u"CFOP"_s))});
    const bool devTotal = cfo.next() && aparado(cfo.value(0)) == u"S"_s;
    if (devTotal)
        desvinculaDevolucoesTotais(db, nota);

    nota.parcelas.clear();
    // The order discount follows the lines as they are now, whoever keyed them.
    nota.TotalDescontoPedido = DescontoPedidoNota(nota);
    if (aparado(h.value(u"RECEBER"_s)) == u"S"_s && c.operacao.est == u"S"_s)
        MontaParcelasNotaDigitada(db, nota);
    RascunhoNf rascunho = nota;
    if (parametros.SEGREGA_PED_FILIAL != u"S"_s)
        rascunho.segregacoes.clear();
    preparaItensParaGravar(db, nota, rascunho);
    // The lots go through their own writer with the line's other groups.
    for (ItemRascunhoNf &ir : rascunho.itens)
        ir.lotes.clear();
    int codLanc = 0;
    try {
        codLanc = GravaRascunhoNf(db, rascunho, nota.codLanc);
        gravaFilhos(db, nota, codLanc, devTotal);
    } catch (const FalhaGravacaoNf &f) {
        throw Error(mensagemFalha(f));
    }
    const bool venda = (c.operacao.est == u"S"_s && c.operacao.estorno == u"N"_s) ||
                       (c.operacao.est == u"E"_s && c.operacao.estorno == u"S"_s);
    if (venda) {
        const int pedido =
            nota.pedidos.empty() ? 0 : nota.pedidos.front().value(u"COD_PED"_s).toInt();
        GravaEnderecoPedidoNF(db, nota.codEmp, nota.codDiv, pedido, codLanc,
                              h.value(u"COD_CLI"_s).toInt(), pedido > 0 ? u"P"_s : u"C"_s);
    }
    gravaUnidadesComerciais(db, nota, codLanc);
    // By the invoice's whole key (its complementary mark and treatment change no book value).
    AtualizaLivroSaidaPorLanc(db, nota.codEmp, nota.codDiv, codLanc);
    nota.codLanc = codLanc;
    h.set(u"COD_LANC"_s, codLanc);
    return codLanc;
}

void InstalaGravacaoNotaDigitada()
{
    // No writer installed is GravaNotaDigitada's own save, with its reads before the transaction.
    DefineGravacaoNotaDigitada({});
}

int DesvinculaNFPedidoVenda(db::Database &db, int empresa, int filial, int nf,
                            const QString &serie)
{
    QSqlQuery q = db::lockRows(
        db, u"SELECT COD_LANC FROM NF_LANC WHERE "_s + CondicaoNotaPorNumero(db, nf, true),
        {empresa, filial, nf, serie.trimmed()});
    if (!q.next())
        return 0;
    const int codLanc = q.value(0).toInt();
    // The company as an expression: a database never analysed would otherwise walk the
    // company's orders through its primary key in place of the invoice's number.
    db.write(u"UPDATE PV_PEDIDO SET NF = 0, SERIE = '0', COD_FIL_NF = NULL WHERE "_s +
                 db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                 u" = ? AND NF = ? AND TRIM(SERIE) = ? AND COD_FIL_NF = ? AND COD_PED IN (SELECT"
                 " COD_PED FROM NF_PEDIDO WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?)"_s,
             {empresa, nf, serie.trimmed(), filial, empresa, filial, codLanc});
    return codLanc;
}

SP_ERP_DESVINCULARNFPEDIDOVENDA_Result SP_ERP_DESVINCULARNFPEDIDOVENDA(db::Database &db,
                                                                       int pCOD_FIL, int pCOD_EMP,
                                                                       int pNF,
                                                                       const QString &pSERIE)
{
    // Its rows are locked: inside the caller's transaction, or one of its own.
    db::Transaction tx(db);
    const int codLanc = DesvinculaNFPedidoVenda(db, pCOD_EMP, pCOD_FIL, pNF, pSERIE);
    tx.commit();
    SP_ERP_DESVINCULARNFPEDIDOVENDA_Result r;
    if (codLanc > 0)
        r.rCOD_LANC = codLanc;
    return r;
}

} // namespace tarvo::invoicing
