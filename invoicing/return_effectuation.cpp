/*
 * Checks a prepared return and writes it to the database as a new invoice. ConfereDevolucao tests
 * the draft and leaves possuiCSOSN for ConfereCSOSNDevolucao to judge; EfetivaDevolucao then runs
 * a fixed list of steps inside one transaction. The steps share a Contexto: injetaLanc stores the
 * new COD_LANC, number and series there, and the address, references, financial and stock steps
 * depend on them. An exception in a step skips the commit and becomes messages and a log file.
 */
#include "invoicing/return_effectuation.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/livro_saida.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/numeracao_nf.h"
#include "invoicing/return_items_loader.h"
#include "stock/stock_rules.h"

#include <QDir>
#include <QSaveFile>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

// Blank text becomes a null QString rather than an empty one, and other text is trimmed: "  12 "
// gives "12".
QString textoOuNulo(const QString &s)
{
    return s.trimmed().isEmpty() ? QString() : s.trimmed();
}

// The partner of the return: the customer of the invoice or coupon, the entry's supplier.
int parceiro(const DevolucaoRascunho &d, const DocumentoDevolucao &doc)
{
    // COD_CLI_CUPOM exists only after the choice of documents has assigned the coupon's customer;
    // without it the field reads as 0.
    if (d.tipo == TipoNotaDevolucao::Entrada)
        return doc.inteiro(u"COD_FORN"_s);
    return doc.inteiro(d.cupom() ? u"COD_CLI_CUPOM"_s : u"COD_CLI"_s);
}

// A column name cannot be a bound parameter, so it is put into the text with arg; the callers pass
// the literals NOME and APELIDO.
QString usuarioNome(db::Database &db, int company, int usuario, const char *coluna)
{
    return db
        .scalar(u"SELECT %1 FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s.arg(
                    QLatin1String(coluna)),
                {company, usuario})
        .toString()
        .trimmed();
}

// State passed along the steps of one effectuation. It refers to the caller's database and draft,
// and doc points into d.documentos, so the document list must not change while it lives. codLanc,
// nf and serie are unset until injetaLanc has run, and pedido stays 0 when no financial entry is
// made.
struct Contexto {
    db::Database &db;
    int company;
    int usuario;
    DevolucaoRascunho &d;
    TratamentoDevolucao t;
    const DocumentoDevolucao *doc = nullptr; // the first chosen document
    int filial = 0;
    int codLanc = 0, nf = 0;
    QString serie;
    int pedido = 0;
};

// Items left unticked do not count, which is what makes the sums right for a partial return.
double somaItens(const DevolucaoRascunho &d, const QString &campo)
{
    double s = 0;
    for (const ItemDevolucao &it : d.itens)
        if (it.parcial)
            s += it.numero(campo);
    return s;
}

// The simplified regime's credit of every chosen item, at the branch's rate.
double creditoSimples(const DevolucaoRascunho &d, double aliquota, const ItemDevolucao &it)
{
    // The name of the expenses field depends on the document kind, so it is looked up instead of
    // written here. Coupon items pass 0 for insurance.
    const CamposItemDevolucao c = CamposItem(d.tipo);
    return CalculaVrICMSSimples(aliquota, it.valor(u"SIT_TRIB"_s).toString(),
                                it.numero(u"VR_TOTAL"_s), it.numero(c.despesas),
                                d.cupom() ? 0.0 : it.numero(u"VR_SEGURO"_s),
                                it.numero(u"VR_FRETE"_s));
}

// InjetaLanc: the header, numbered by the branch's locked counter.
void injetaLanc(Contexto &c)
{
    db::Database &db = c.db;
    const DevolucaoRascunho &d = c.d;
    const CabecalhoDevolucao &h = d.cabecalho;
    // Must follow travaEstoque, which takes the stock locks. The reservation also carries the
    // branch's configuration, from which the texts, the rate and the invoice species below are
    // read.
    const NumeroNFReservado numero = ReservaNumeroNF(db, c.company, c.filial);
    const QVariantMap &cfg = numero.configuracao;
    // The return's own remark comes first, then the treatment's; the three configured texts follow
    // only when textoComp is "S".
    QString obs = d.obs + d.obsFiscal;
    if (c.t.textoComp == u"S"_s)
        obs += u" "_s + cfg.value(u"TXT_1"_s).toString() + u" "_s +
               cfg.value(u"TXT_2"_s).toString() + u" "_s + cfg.value(u"TXT_3"_s).toString();
    const int cliente = parceiro(d, *c.doc);
    // For an entry, cliente holds a supplier code, which is no key of TCLIENTES, so a fixed 99 is
    // used instead of the lookup.
    const std::optional<int> cpg =
        d.tipo == TipoNotaDevolucao::Entrada
            ? 99
            : InteiroOuNulo(
                  db.scalar(u"SELECT CPG FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                            {c.company, cliente}),
                  u"CPG"_s);
    const double aliqMe = cfg.value(u"ALIQ_ICMS_ME"_s).toDouble();
    double vrIcmsMe = 0;
    // Sums the credit over the ticked items only, at the same rate that goes into PALIQ_ICMS_ME,
    // so the header's rate and value agree.
    for (const ItemDevolucao &it : d.itens)
        if (it.parcial)
            vrIcmsMe += creditoSimples(d, aliqMe, it);
    // Both conditions are needed: with semFrete set, a modality "1" left over in the draft is
    // ignored, "9" is written and no carrier is stored. With freight, a codTransp of -1 still
    // gives a null carrier.
    const bool comFrete = !h.semFrete && !h.modalidadeFrete.trimmed().isEmpty();
    // The issuing branch's wall clock, whatever zone this machine runs in.
    const QDateTime agora = db::DataHoraFiscal(db, c.company, c.filial);
    // The same branch date at midnight serves the date columns, while agora keeps the time for
    // PHR_CAD and PDT_HR_EMISSAO. Taking both from one reading keeps them from falling on
    // different days around midnight.
    const QDateTime hoje(agora.date(), QTime(0, 0));
    const TotaisDevolucao &t = d.totais;
    const bool emitida = d.tipo == TipoNotaDevolucao::Emitida;
    double incentivo = 0;
    // Taken from the documents whole, not from the ticked items, and used below only for issued
    // invoices.
    for (const DocumentoDevolucao *doc : DocumentosDevolucao(d))
        incentivo += doc->campo(u"VLR_INCENTIVO_FISCAL"_s).toDouble();
    const double ipiDevol = somaItens(d, u"IPI_DEVOL"_s);
    // PCOD_LANC goes in as 0 and the new key is read from the result. Designated initialisers must
    // follow the order in which the struct declares its members, so a new argument belongs at its
    // declared place, not at the end.
    SP_ERP_INSERE_NF_LANC_Args a{
        .PCOD_EMP = c.company,
        .PCOD_DIV = c.filial,
        .PCOD_LANC = 0,
        .PDATA = hoje,
        .PNF = numero.numero,
        .PCOD_CLI = cliente,
        .PDT_EMISSAO = hoje,
        .PDT_SAIDA = QDateTime(d.dataSaida, QTime(0, 0)),
        .PCFOP = h.cfop.trimmed(),
        .PCPG = cpg,
        .PBASE_ICMS = t.baseIcms,
        .PVR_ICMS = t.vrIcms,
        .PB_ICMS_SUB = t.baseSt,
        .PVR_ICMS_SUB = t.vrSt,
        .PVR_PRODUTOS = t.produtos,
        .PVR_FRETE = t.frete,
        .PVR_SEGURO = t.seguro,
        .PDESP_ACESSOR = t.despAcess,
        .PVR_IPI = t.ipi,
        .PVR_NF = t.vrNf,
        .PQTD = textoOuNulo(h.qtdVol),
        .PESPECIE = textoOuNulo(h.especie),
        .PMARCA = textoOuNulo(h.marca),
        .PNUMERO = textoOuNulo(h.numeracao),
        .PPESO_BRUTO = formatFloat(u"#,###0.000"_s, t.pesoBruto),
        .PPESO_LIQ = formatFloat(u"#,###0.000"_s, t.pesoLiq),
        .POBS = obs,
        .PRECEBER = h.geraFinanceiro ? u"S"_s : u"N"_s,
        .PFLAG = u"I"_s,
        .PFRETE_CONTA = comFrete ? h.modalidadeFrete.trimmed() : u"9"_s,
        .PCOD_TRANSP = comFrete && h.codTransp > 0 ? std::optional<int>(h.codTransp) : std::nullopt,
        .PVR_TOT_IPI = t.ipi,
        .PCOD_TRAT_FISC = c.t.codTratFisc,
        .POBS_CORPONF = textoOuNulo(h.obsCorpoNf),
        .PSERIE = numero.serie,
        .PESPECIE_NF = cfg.value(u"ESPECIE"_s).toString(),
        .PNFE_SITUACAO = u"0"_s,
        .PALIQ_ICMS_ME = aliqMe,
        .PVR_ICMS_ME = vrIcmsMe,
        .PUSER_CAD = usuarioNome(db, c.company, c.usuario, "NOME"),
        .PDT_CAD = hoje,
        .PHR_CAD = agora.toString(u"HH:mm"_s),
        .PVR_PIS = t.pis,
        .PVR_COFINS = t.cofins,
        .PVR_DESCONTO = t.desconto,
        .PNFE_HR_SAIDA = textoOuNulo(h.horaSaida),
        .PVR_II = t.ii,
        .PDT_HR_EMISSAO = agora,
        .PIND_FINAL = InteiroOuNulo(c.t.indFinal, u"IND_FINAL"_s),
        .PIND_PRES = InteiroOuNulo(c.t.indPres, u"IND_PRES"_s),
        // The document's figures are the chosen items' own, added once.
        .PIPI_DEVOL = ipiDevol > 0 ? std::optional<double>(ipiDevol) : std::nullopt,
    };
    // Fields set only for some kinds are assigned after the initialiser, so for the other kinds
    // they keep the struct's defaults.
    if (d.tipo != TipoNotaDevolucao::Entrada)
        a.PTOT_TRIB_LEI_TRANSP = somaItens(d, u"TRIB_LEI_TRANSP"_s);
    if (emitida) {
        a.PVLR_INCENTIVO_FISCAL = incentivo;
        a.PVL_FCP = somaItens(d, u"VL_FCP"_s);
        a.PVL_FCP_ST = somaItens(d, u"VL_FCP_ST"_s);
    }
    const SP_ERP_INSERE_NF_LANC_Result r = SP_ERP_INSERE_NF_LANC(db, a);
    // The address, references, items, fiscal book and stock steps all write or read by this key,
    // so nothing that needs it may run before this point.
    c.codLanc = r.PCOD_LANC;
    c.nf = numero.numero;
    c.serie = numero.serie;
    // Comes after the insert, so a header that fails to insert never reaches the counter's write.
    GravaNumeroNF(db, numero);
}

// The delivery address: the customer's (issued invoices, coupons) or the supplier's.
void injetaEndereco(Contexto &c)
{
    const DocumentoDevolucao &doc = *c.doc;
    // Copies the supplier's address in a single statement. The first two marks are the new
    // invoice's branch and COD_LANC in the select list, the last two pick the supplier; if the
    // supplier has no row, nothing is inserted and no address is stored.
    if (c.d.tipo == TipoNotaDevolucao::Entrada) {
        c.db.write(u"INSERT INTO NF_LANC_ENDERECO (COD_EMP, COD_DIV, COD_LANC, ENDERECO, NUMERO,"
                   " COMPLEMENTO, BAIRRO, CIDADE, CEP, UF) SELECT COD_EMP, ?, ?, ENDERECO, NUMERO,"
                   " COMPLEMENTO, BAIRRO, CIDADE, CEP, UF FROM TFORNECEDOR"
                   " WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                   {c.filial, c.codLanc, c.company, doc.campo(u"COD_FORN"_s)});
        return;
    }
    // Only a coupon has an order to pass on; issued invoices send 0.
    const int pedido = c.d.cupom() ? doc.inteiro(u"COD_PED"_s) : 0;
    // The routine reports a failure and goes on; here a failure stops the return.
    PRC_ERP_INSERE_ENDERECO_NF(c.db, {.PCOD_EMP = c.company,
                                      .PCOD_DIV = c.filial,
                                      .PCOD_PED = pedido,
                                      .PCOD_LANC = c.codLanc,
                                      .PCOD_CLI = parceiro(c.d, doc),
                                      .PTIPO_END = u"C"_s});
}

// InjetaLancNFDevol: one reference per document returned.
void injetaReferencias(Contexto &c)
{
    const DevolucaoRascunho &d = c.d;
    // Only ECF coupons are referenced by register, number and date. SAT and NFC-e coupons go the
    // other way, by their access key.
    const bool ecf = d.cupom() && d.tipoCupom == TipoCupomDevolucao::ECF;
    for (const DocumentoDevolucao *doc : DocumentosDevolucao(d)) {
        if (ecf) {
            // A register that is null or absent from the document falls back to COD_CAIXA_PDV.
            const QVariant caixa = doc->campo(u"COD_CAIXA"_s).isNull()
                                       ? doc->campo(u"COD_CAIXA_PDV"_s)
                                       : doc->campo(u"COD_CAIXA"_s);
            PRC_ERP_INSERE_NF_LANC_CUPOM_REF(
                c.db, {.PCOD_EMP = c.company,
                       .PCOD_DIV = doc->campo(u"COD_DIV"_s).toInt(),
                       .PCOD_LANC = c.codLanc,
                       .PCOD_ECF = caixa.toInt(),
                       .PNUM_CUPOM = doc->campo(u"NumVenPDV"_s).toString().trimmed(),
                       .PDATA = db::toDateTime(doc->campo(u"DATA"_s)),
                       .PMODELO = u"2D"_s});
            continue;
        }
        // Each kind of document keeps its access key under a different field name.
        const QString chave = d.tipo == TipoNotaDevolucao::Emitida   ? u"NFE_CHAVEACESSO"_s
                              : d.tipo == TipoNotaDevolucao::Entrada ? u"CHAVE_FISCAL_ELETRONICA"_s
                                                                     : u"CHAVE_ACESSO"_s;
        // The document's branch is used both for the return and for the reference. That holds
        // because the choice of documents refuses selections from more than one branch, which
        // makes it equal to c.filial.
        PRC_ERP_INSERE_NF_LANC_DEVOL_REF(
            c.db,
            {.PCOD_EMP = c.company,
             .PCOD_DIV = doc->campo(u"COD_DIV"_s).toInt(),
             .PCOD_LANC = c.codLanc,
             .PTIPO_REF = d.tipo == TipoNotaDevolucao::Entrada ? u"1"_s : u"0"_s,
             .PCOD_DIV_REF = doc->campo(u"COD_DIV"_s).toInt(),
             .PCOD_LANC_REF = doc->campo(d.campoChave()).toInt(),
             .PNF_REF = doc->campo(d.campoNumero()).toString().trimmed().toInt(),
             // A document without a key is referenced by an empty one (never null).
             .PNFE_CHAVEACESSO_REF = u""_s + doc->campo(chave).toString().trimmed(),
             // Made by the return wizard: the NF-e cancellation reads this mark.
             .PGER_ASS_DEV = u"S"_s});
    }
}

// The stock rows of the return's chosen items, locked before the branch's number is taken, in
// the order every numbering road keeps: stock rows, then the branch's counter.
void travaEstoque(Contexto &c)
{
    // The same test guards atualizaEstoque, so locks are taken only when the stock step will go on
    // to move something.
    if (!CFOPMovimentaEstoque(c.db, c.company, c.t.codFiscal))
        return;
    // Taken from the draft, as the invoice's items do not exist yet at this point. Unticked items
    // are left out, and a product on two items appears twice in the list.
    QList<int> produtos;
    for (const ItemDevolucao &it : c.d.itens)
        if (it.parcial)
            produtos << it.valor(u"COD_PROD"_s).toInt();
    stock::lockStockRows(c.db, c.company, produtos);
}

// Atualizar_Estoque: the return's own items, by its COD_LANC, when the CFOP moves stock.
void atualizaEstoque(Contexto &c)
{
    db::Database &db = c.db;
    if (!CFOPMovimentaEstoque(db, c.company, c.t.codFiscal))
        return;
    const QString tipoBaixa = db.scalar(u"SELECT TIPO_MOV_DEVOL FROM NF_PARAMETROS"
                                        " WHERE COD_EMP = ?"_s,
                                        {c.company})
                                  .toString()
                                  .trimmed();
    // Reads back the items as stored, so InjetaLancItem must have run in this transaction. The
    // LEFT JOINs keep an item whose CFOP or product has no row: its EST or UNID then comes back
    // empty. The direction of the movement comes from the CFOP on the header.
    QSqlQuery q = db.exec(u"SELECT I.PRODUTO, I.QTD, P.UNID, C.EST FROM NF_LANC_ITEM I"
                          " INNER JOIN NF_LANC L ON "_s +
                              EmpresaNotaPorChave(db, u"L"_s) + u" = I.COD_EMP AND "_s +
                              FilialNotaPorChave(db, u"L"_s) +
                              u" = I.COD_DIV AND L.COD_LANC = I.COD_LANC"
                              " LEFT JOIN TCFO C ON C.COD_EMP = L.COD_EMP AND C.COD_FISCAL = L.CFOP"
                          " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP"
                          " AND P.COD_PROD = CAST(I.PRODUTO AS INTEGER)"
                          " WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LANC = ?"
                          " ORDER BY I.ITEM"_s,
                          {c.company, c.filial, c.codLanc});
    struct Linha {
        int produto;
        double qtd;
        QString unid, est;
    };
    // The rows are copied out first, so the product list is complete before the locks are asked
    // for and the query is finished before the movements start.
    QList<Linha> linhas;
    QList<int> produtos;
    while (q.next()) {
        linhas.append({q.value(0).toString().trimmed().toInt(), q.value(1).toDouble(),
                       q.value(2).toString().trimmed(), q.value(3).toString().trimmed()});
        produtos << linhas.last().produto;
    }
    // Asks again with the products of the stored items; travaEstoque worked from the draft's
    // ticked items.
    stock::lockStockRows(db, c.company, produtos);
    const QString apelido = usuarioNome(db, c.company, c.usuario, "APELIDO");
    const QString nf = QString::number(c.nf), filial = QString::number(c.filial);
    for (const Linha &l : linhas) {
        // "S" takes stock out and "E" brings it in; any other value, including the empty one of an
        // unmatched CFOP, moves nothing for that item.
        if (l.est != u"S"_s && l.est != u"E"_s)
            continue;
        // For an exit on invoice 1234 of branch 1 the text reads "Saída de produto pela NF 1234
        // filial 1".
        const QString historico =
            (l.est == u"S"_s ? u"Saída de produto pela NF "_s : u"Entrada de produto pela NF "_s) +
            nf + u" filial "_s + filial;
        stock::MovimentaEstoque(db, c.company, c.filial, l.produto, l.unid, l.est, l.qtd, historico,
                                apelido, tipoBaixa);
    }
}

// Writes one small text file per failure and returns its path. The name joins the COD_LANC and the
// time to the second, so 812 starts with "Log_812_"; the key is 0 when the failure came before the
// header was inserted.
QString trataLogErro(const QString &mensagem, int codLanc, const QString &usuario,
                     const QDateTime &agora)
{
    const QString pasta = homePath(u"Logs_NF_Devolucao"_s);
    QDir().mkpath(pasta);
    const QString arquivo = pasta + u"/Log_"_s + QString::number(codLanc) + u"_"_s +
                            agora.toString(u"dd_MM_yy_hh_mm_ss"_s) + u".txt"_s;
    // QSaveFile writes to a temporary file and puts it under the final name only on commit, so no
    // half-written log appears.
    QSaveFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString texto = QString(108, u'*') + u"\r\n*** USUARIO      : "_s + usuario +
                              u"\r\n*** LANÇAMENTO   : "_s + QString::number(codLanc) +
                              u"\r\n*** MENSAGEM     : "_s + mensagem + u"\r\n"_s;
        f.write(texto.toUtf8());
        f.commit();
    }
    return arquivo;
}

} // namespace

// The pointers lead into d.documentos, in list order. They stay valid only while the draft lives
// and its document list is not changed.
QList<const DocumentoDevolucao *> DocumentosDevolucao(const DevolucaoRascunho &d)
{
    QList<const DocumentoDevolucao *> docs;
    for (int i : d.selecionados())
        docs << &d.documentos[i];
    return docs;
}

// The tests run in order and the first that fails gives the answer; a result with no message and
// no mostraPainel means the return may go on. It also changes its arguments: painelExibido belongs
// to the caller and must keep its value between calls, and possuiCSOSN is set in the draft.
ConferenciaDevolucao ConfereDevolucao(db::Database &db, int company, DevolucaoRascunho &d,
                                      bool &painelExibido, bool painelVisivel, const QDate &hoje)
{
    ConferenciaDevolucao r;
    const auto recusa = [&r](const QString &m, const QString &tipo = u"I"_s) {
        r.aviso = AvisoDevolucao{m, tipo};
        return r;
    };
    const CabecalhoDevolucao &h = d.cabecalho;
    // Only a partial return can arrive with nothing ticked, since the choice of documents ticks
    // every item of a full one.
    if (d.parcial && std::none_of(d.itens.cbegin(), d.itens.cend(),
                                  [](const ItemDevolucao &it) { return it.parcial; }))
        return recusa(u"Selecione ao menos um item para efetivar o lançamento!"_s);
    const QString hora = h.horaSaida.trimmed();
    // The parts are compared as text, which works for two-digit values: "24:00" and "12:75" are
    // refused, "23:59" passes. "9:30" is refused too, because its first two characters, "9:", sort
    // after "23". An empty time is accepted.
    if (!hora.isEmpty() && (hora.mid(0, 2) > u"23"_s || hora.mid(3, 2) > u"59"_s)) {
        r.focoHora = true;
        return recusa(u"Hora de Saída informada Inválida!"_s, u"E"_s);
    }
    if (!d.dataSaida.isValid())
        return recusa(u"Favor informar a Data de Saída"_s);
    // The same day passes; only an earlier date is refused. The caller supplies today's date.
    if (d.dataSaida < hoje)
        return recusa(u"Data de Saída não pode ser menor que Data da Emissão!"_s);
    // A blank name skips the query, and a name that is not found ends in the same message.
    const std::optional<TratamentoDevolucao> t =
        h.tratamento.trimmed().isEmpty() ? std::nullopt
                                         : LeTratamentoDevolucao(db, company, h.tratamento);
    if (!t)
        return recusa(u"Insira um tratamento fiscal para realizar a devolução da NF!"_s);
    if (d.tipo == TipoNotaDevolucao::Entrada) {
        // An entry needs at least two calls: the first marks the panel as shown and asks for it,
        // and later ones repeat the request while it is still visible. Only a call made with the
        // panel closed gets past this block.
        if (!painelExibido) {
            painelExibido = true;
            r.mostraPainel = true;
            return r;
        }
        if (painelVisivel) {
            r.mostraPainel = true;
            return r;
        }
    }
    // Placed after the panel gate, so calls that only ask for the panel do not apply the
    // treatment.
    ValidaTratFiscal(db, company, d, *t);
    if (d.tipo == TipoNotaDevolucao::Entrada && h.tipoIntegracaoFinanceiro < 0 &&
        h.geraFinanceiro) {
        // Clearing the mark makes the next call ask for the panel again, where otherwise it would
        // come straight back to this refusal.
        painelExibido = false;
        return recusa(u"Selecione a forma de Integração da NF com o Financeiro ou desmarque a"
                      " opção de gerar o Financeiro!"_s);
    }
    // Worked out anew because SIT_TRIB can have been edited since the items were loaded. For a
    // crtDivisao other than 3 the list stays empty.
    QStringList situacoes;
    if (d.crtDivisao == 3)
        for (const ItemDevolucao &it : d.itens)
            situacoes << it.valor(u"SIT_TRIB"_s).toString().trimmed();
    d.possuiCSOSN = ContemCSOSN(situacoes);
    return r;
}

// Only reads the flag, so its answer is as fresh as the last ConfereDevolucao; after an edit of
// the items that check has to run again first.
std::optional<AvisoDevolucao> ConfereCSOSNDevolucao(const DevolucaoRascunho &d)
{
    if (!d.possuiCSOSN)
        return std::nullopt;
    return AvisoDevolucao{
        u"Devolução de Regime Normal para um fornecedor/cliente Simples Nacional informando"
        " CSOSN ao invés de CST! Por favor, realize a edição manual do campo \"CST ICMS\" para"
        " uma CST válida e tente novamente!"_s};
}

DevolucaoEfetivada EfetivaDevolucao(db::Database &db, int company, int usuario,
                                    DevolucaoRascunho &d)
{
    DevolucaoEfetivada out;
    const QList<const DocumentoDevolucao *> docs = DocumentosDevolucao(d);
    // Read again from the database by name, so a treatment that no longer exists stops the return
    // here, before anything is written.
    const std::optional<TratamentoDevolucao> t =
        LeTratamentoDevolucao(db, company, d.cabecalho.tratamento);
    if (docs.isEmpty() || !t) {
        out.mensagens << AvisoDevolucao{
            u"Insira um tratamento fiscal para realizar a devolução da NF!"_s};
        return out;
    }
    Contexto c{db, company, usuario, d, *t};
    c.doc = docs.first();
    // The return is issued by the branch of the first document, which is the branch of all of them
    // after the choice's check.
    c.filial = c.doc->inteiro(u"COD_DIV"_s);
    // Refused before anything is written: a branch without its configuration has no number.
    if (db.scalar(u"SELECT COUNT(*) FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                  {company, c.filial})
            .toInt() == 0) {
        out.mensagens << AvisoDevolucao{u"Configuração de NF não cadastrada para a filial."_s};
        return out;
    }
    // Read before the transaction: the account reader may show a message.
    const QHash<int, QString> contas = ContasContabeisDevolucao(db, company, d);
    const QString cr = u"\r"_s;
    // A step and the text that introduces its error. The lambdas capture this method's locals by
    // reference, so they may run only while it is active.
    struct Passo {
        QString mensagem;
        std::function<void()> trabalho;
    };
    // The order is part of the logic. Stock rows are locked before the number is reserved; the
    // header supplies codLanc to all that follows; the items must be stored before atualizaEstoque
    // reads them back; and the financial step sets c.pedido before the last step passes it on.
    const QList<Passo> passos{
        {u"Ocorreu um Erro ao atualizar o Estoque! "_s + cr + u"Msg.Original: "_s,
         [&] { travaEstoque(c); }},
        {u"Ocorreu um Erro ao realizar o Lançamento! "_s + cr + u"Msg.Original: "_s,
         [&] { injetaLanc(c); }},
        {u"Ocorreu um Erro ao inserir os itens do Lançamento! "_s + cr + u"Msg.Original: "_s,
         [&] { InjetaLancItem(db, company, d, contas, c.codLanc, c.filial); }},
        {u"Ocorreu um Erro ao inserir as informações fiscais! "_s + cr + u"Msg.Original: "_s,
         [&] {
             AtualizaLivroSaidaPorLanc(db, company, c.filial, c.codLanc);
         }},
        {u"Ocorreu um Erro ao inserir o endereço do Lançamento! "_s + cr + u"Msg.Original: "_s,
         [&] { injetaEndereco(c); }},
        {u"Ocorreu um Erro ao referenciar a nota! "_s + cr + u"Msg.Original: "_s,
         [&] { injetaReferencias(c); }},
        {u"Ocorreu um Erro ao realizar o Lançamento do Financeiro! "_s + cr + u"Msg.Original: "_s,
         [&] {
             // Without a financial entry pedido stays 0, and the last step still runs with that
             // value.
             if (d.cabecalho.geraFinanceiro)
                 c.pedido = InjetaFinanceiro(db, company, usuario, d, c.codLanc, c.filial);
         }},
        {u"Ocorreu um Erro ao atualizar o Estoque! "_s + cr + u"Msg.Original: "_s,
         [&] { atualizaEstoque(c); }},
        {u"Ocorreu um Erro ao realizar o estorno da verba! "_s + cr + u"Msg.Original: "_s,
         [&] { SP_ERP_EXCVBEXTRATO_NF_DEVOLUCAO(db, company, c.filial, c.pedido); }},
    };
    // Declared outside the try so that the handler can still read it. It is set before each step
    // runs and therefore names the one that threw.
    QString falha;
    try {
        // Being inside the try, tx is destroyed before the handler's body starts, so the user
        // lookup and the log there run after the transaction has ended.
        db::Transaction tx(db);
        for (const Passo &p : passos) {
            falha = p.mensagem;
            p.trabalho();
        }
        // Changed before the commit, or a failing commit would be reported as an error of the last
        // step.
        falha = u"Erro ao armazenar informações COMMIT no banco de dados! "_s + cr +
                u"Mensagem Original : "_s;
        tx.commit();
    } catch (const std::exception &e) {
        const QString mensagem = falha + errorMessage(e);
        // The log may show a COD_LANC that was handed out but never committed; it helps to trace
        // the attempt, not to find an invoice.
        out.log = trataLogErro(mensagem, c.codLanc, usuarioNome(db, company, usuario, "NOME"),
                               QDateTime::currentDateTime());
        out.mensagens << AvisoDevolucao{mensagem, u"E"_s}
                      << AvisoDevolucao{u"Sua ação não foi executada. Tente novamente! "_s + cr +
                                            u"A Nota Fiscal não foi gerada! "_s + cr +
                                            u"Um arquivo com a mensagem foi salvo no disco!"_s,
                                        u"E"_s};
        return out;
    }
    // Reached only after the commit, so the key, number and series given to the caller belong to a
    // stored invoice.
    out.ok = true;
    out.codLanc = c.codLanc;
    out.filial = c.filial;
    out.nf = c.nf;
    out.serie = c.serie;
    out.pedido = c.pedido;
    return out;
}

} // namespace tarvo::invoicing
