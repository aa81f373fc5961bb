#include "receipt/entrada/rascunho_entrada.h"

#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_file.h"
#include "receipt/entrada/nfe_entrada.h"
#include "receipt/entrada/nfe_entrada_arquivo.h"
#include "receipt/rascunho_routines.h"
#include "stock/average_cost_period.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

#include <vector>

namespace tarvo::receipt {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

QString originalMessage(const std::exception &e)
{
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
        return dbe->originalMessage();
    if (const auto *err = dynamic_cast<const Error *>(&e))
        return err->message();
    return QString::fromLocal8Bit(e.what());
}

std::optional<QString> textOrNull(const QString &text)
{
    return text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text.trimmed());
}

// A date as a moment of its day's start; none for no date.
std::optional<QDateTime> momento(const QDate &date)
{
    return date.isValid() ? std::optional<QDateTime>(date.startOfDay()) : std::nullopt;
}

std::optional<qint64> inteiro(const std::optional<int> &value)
{
    return value ? std::optional<qint64>(*value) : std::nullopt;
}

// A whole number kept as text: none when blank; a decimal comma reads as a point; anything else
// is refused naming the column.
std::optional<qint64> inteiroDoTexto(const QString &column, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double read = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("Valor inválido para %1: \"%2\".").arg(column, text));
    return qint64(read);
}

Valor valor(const QVariant &value)
{
    return value.isNull() ? Valor() : Valor(value.toDouble());
}

db::TRyApplicationContextUserData currentUser()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

QString filePath(const NFeEntrada &r)
{
    if (r.ArquivoDoDialogo == 1)
        return r.CaminhoArquivoXML;
    return QDir(PastaArquivosEntrada(r.parametros.PATH_XML_ENTRADA)).filePath(r.arquivoSelecionado);
}

QDate entryDate(const NFeEntrada &r)
{
    const std::optional<QString> iso = DataParaSQL(r.dataEntrada);
    return iso ? QDate::fromString(*iso, QStringLiteral("yyyy-MM-dd")) : QDate();
}

// Step failures carry their message to the rollback.
struct StepFailure {
    QString message;
};

template <typename Body> void step(const QString &message, Body &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        throw StepFailure{message + originalMessage(e)};
    }
}

PRC_ERP_INSERE_CE_MOVIM_RASCUNHO_Args headerParameters(const NFeEntrada &r, const QDate &data)
{
    const CabecalhoXMLEntrada &c = *r.cdsdtsXMLEntrada;
    return {.PCOD_EMP = r.empresa(),
            .PDATA = momento(data),
            .PCOD_DIV = r.filial,
            .PCOD_FORN = r.codigoParceiroNumero(),
            .PCNPJ_NFE = r.cnpjEmitente.trimmed(),
            .PRAZAO_SOCIAL_NFE = r.razaoEmitente.trimmed(),
            .PDOC = c.NF,
            .PDT_EMISSAO = momento(c.DtEmissao),
            .PDT_SAIDA = momento(c.DtSaida),
            .PCFOP = r.cfop,
            .PVR_PRODUTOS = c.VrNF,
            .PVR_ICMS = c.VrICMS,
            .POBS = c.OBS,
            .PBC_ICMS = c.VrBCICMS,
            .PSERIE = c.Serie,
            .PVLR_TOT_IPI = c.VrIPI,
            .PVLR_TOT_PRODUTOS = c.VrProdutos,
            .PCOD_FIL_ORIG = r.filial,
            .PCHAVEACESSO = c.ChaveAcesso,
            .PST_BASE_ICMS = c.BCICMSST,
            .PST_VR_ICMS = c.VrICMSST,
            .PST_ICMS_ANTECIP = 0,
            .PESPECIE = QStringLiteral("NFE"),
            .PESTOQUE_NF = r.apenasEstoqueNF ? u"S"_qs : u"N"_qs,
            .PNF_USOCONSUMO = r.usoConsumo ? u"S"_qs : u"N"_qs,
            .PVR_PIS = c.vPIS,
            .PVR_COFINS = c.vCOFINS,
            .PVR_FRETE = c.vFrete,
            .PVR_SEGURO = c.vSeguro,
            .PVR_DESP_ACESSORIAS = c.vDespesas,
            .PVR_DESCONTO = c.vDesconto,
            .PCOBRANCA = r.boletoAnexo ? u"S"_qs : u"N"_qs,
            .PINTEGRA_STORE = r.integraWMS ? u"S"_qs : u"N"_qs,
            .PNOME_ARQ_XML_NFE_ENTRADA =
                r.ArquivoDoDialogo == 1 ? r.CaminhoArquivoXML : r.arquivoSelecionado,
            .PUSUARIO_CRIACAO = currentUser().name,
            .PDATAHORA_CRIACAO = r.db().serverDateTime(),
            .PCHAVE_FISCAL_ELETRONICA_REF = textOrNull(c.RefNFe),
            .PFLAG_CLI_FORN = c.FLAG_CLI_FORN,
            .PCPG = c.CPG,
            .PCOD_BARRAS = r.boletoAnexo ? r.LinhaDigitavelBoleto : QString(),
            .PVLR_TOT_FCP_ST = c.Vlr_FCP_ST,
            .PVLR_TOT_FCP = c.Vlr_FCP,
            .PCRT_EMIT = c.CRT};
}

PRC_ERP_INSERE_CE_MOVIM_ITEM_RASCUNHO_Args itemParameters(const NFeEntrada &r, int lanc,
                                                          int counter, const ItemXMLEntrada &i)
{
    using A = PRC_ERP_INSERE_CE_MOVIM_ITEM_RASCUNHO_Args;
    const double qtdNFe = TextoParaValor(i.Qtd);
    A p{.PCOD_EMP = r.empresa(),
        .PLANC = lanc,
        .PITEM = counter,
        .PCOD_PROD = i.ProdutoVinc,
        .PCOD_PROD_NFE = i.CodProd.trimmed(),
        .PDESC_PROD_NFE = i.Produto.trimmed(),
        .PQTD = i.QtdVinc,
        .PQTD_NFE = qtdNFe,
        .PUNID = i.UnidProdCad,
        .PUNID_NFE = i.UnidNFe,
        .PVR_UNIT = i.VrUnitVinc,
        .PVR_UNIT_NFE = TextoParaValor(i.VrUnit),
        .PCOD_FIL_EST_FISICO = r.filial,
        .PCFOP_NFE = i.CFOP,
        .PCST = i.CST,
        .PCST_ICMS_ENFDECLARANTE = textOrNull(i.CST_ICMS_ENFDECLARANTE),
        .PCST_PIS = i.CST_PIS,
        .PCST_COFINS = i.CST_COFINS,
        .PORIG_MERC = i.OrigMerc,
        .PCST_IPI = textOrNull(i.CST_IPI),
        .PCST_IPI_ENFDECLARANTE = textOrNull(i.CST_IPI_ENFDECLARANTE),
        .PCOD_ENQUAD_IPI = textOrNull(i.COD_ENQ_IPI),
        .PUNID_TRIB = i.uTrib,
        .PFATOR_QTD_TRIB = i.qUnid && qtdNFe != 0 ? Valor(*i.qUnid / qtdNFe) : Valor(),
        .PTIPO_INF_FISCAL = inteiro(i.TIPO_INF_FISCAL),
        .PPESQ_TRIB = i.PESQ_TRIB,
        .PCFOP_CONTRA_PARTIDA = i.CFOP_ContraPartida,
        .PPED_COMP = inteiroDoTexto(QStringLiteral("PED_COMP"), i.xPed),
        .PITEM_PED_COMP = inteiro(i.nItemPed)};
    const std::pair<Valor A::*, const Valor *> valores[] = {
        {&A::PBC_ICMS, &i.vBCICMS},       {&A::PVR_ICMS, &i.vICMS},
        {&A::PICMS, &i.pICMS},            {&A::PRED_BASE_ICMS, &i.RedBCICMS},
        {&A::PVR_ICMS_ORIGINAL, &i.VrICMSOriginal}, {&A::PPERC_IPI, &i.pIPI},
        {&A::PVLR_IPI, &i.vIPI},          {&A::PST_PERC_MVA, &i.pIVA},
        {&A::PST_ALIQ_ICMS_INTERNA, &i.AliqInt}, {&A::PVR_TOTAL, &i.VrlTotalProdCad},
        {&A::PVR_TOTAL_NFE, &i.VlrTotalNFe}, {&A::PST_RED_BC_OPER_PROP, &i.RedBCST},
        {&A::PALIQ_PIS, &i.pPIS},         {&A::PALIQ_COFINS, &i.pCOFINS},
        {&A::PVR_PIS, &i.vPIS},           {&A::PVR_COFINS, &i.vCOFINS},
        {&A::PBC_ICMS_ST, &i.BCICMSST},   {&A::PVR_ICMS_ST, &i.VrICMSST},
        {&A::PBC_IPI, &i.BC_IPI},         {&A::PBC_PIS, &i.BC_PIS},
        {&A::PBC_COFINS, &i.BC_COFINS},   {&A::PVR_FRETE, &i.vFrete},
        {&A::PVR_SEGURO, &i.vSeguro},     {&A::PVR_DESCONTO, &i.vDesc},
        {&A::PVR_DESPACESS, &i.vOutras},  {&A::PVLR_PAUTA_IPI, &i.vUnid},
        {&A::PQTD_TRIB, &i.qUnid},        {&A::PVLR_UNIT_TRIB, &i.vUnTrib},
        {&A::PVL_BC_ICMS_SN, &i.VL_BC_ICMS_SN}, {&A::PALIQ_ICMS_SN, &i.ALIQ_ICMS_SN},
        {&A::PVL_ICMS_SN, &i.VL_ICMS_SN}, {&A::PVLR_BC_FCP_ST, &i.Vlr_BC_FCP_ST},
        {&A::PPERC_FCP_ST, &i.Perc_FCP_ST}, {&A::PVLR_FCP_ST, &i.Vlr_FCP_ST},
        {&A::PVLR_BC_FCP, &i.Vlr_BC_FCP}, {&A::PPERC_FCP, &i.Perc_FCP},
        {&A::PVLR_FCP, &i.Vlr_FCP},       {&A::PVR_BASEICMS_ORIGINAL, &i.VrBaseICMSOriginal}};
    for (const auto &[membro, valor] : valores)
        p.*membro = *valor;
    return p;
}

// The header, every item in order with its batches; throws StepFailure. Returns the number.
int writeDraft(NFeEntrada &r, const QDate &data)
{
    db::Database &db = r.db();
    int lanc = 0;
    step(S("Erro ao inserir mestre do lançamento como rascunho! Msg.Original: "), [&] {
        lanc = PRC_ERP_INSERE_CE_MOVIM_RASCUNHO(db, headerParameters(r, data)).PLANC;
    });
    int counter = 0;
    for (const ItemXMLEntrada &item : r.cdsdtsXMLEntradaItens) {
        ++counter;
        step(S("Erro ao inserir o item ") + QString::number(counter) +
                 S(" do lançamento como rascunho! Msg.Original: "),
             [&] {
                 PRC_ERP_INSERE_CE_MOVIM_ITEM_RASCUNHO(db, itemParameters(r, lanc, counter, item));
             });
        step(S("Erro ao inserir os lotes validade como rascunho! Msg.Original: "), [&] {
            for (const LoteValidadeEntrada &b : r.cdsLoteValidade) {
                if (b.ITEM != item.ITEM || b.COD_PROD != item.ProdutoVinc)
                    continue;
                const double inicial = b.SLD_INICIAL.value_or(0);
                PRC_ERP_INSERE_CE_LOTEVALIDADE_RASCUNHO(
                    db, {.PCOD_EMP = b.COD_EMP,
                         .PCOD_FIL = b.COD_FIL,
                         .PLANC = lanc,
                         .PCOD_PROD = b.COD_PROD,
                         .PITEM = b.ITEM,
                         .PNUM_LOTE = b.DT_VALIDADE.isValid()
                                          ? std::optional<qint64>(
                                                b.DT_VALIDADE.toString(u"ddMMyyyy"_qs).toInt())
                                          : std::nullopt,
                         .PDT_VALIDADE = b.DT_VALIDADE,
                         .PDT_FABRICACAO = b.DT_FABRICACAO,
                         .PSLD_INICIAL = b.SLD_INICIAL,
                         .PSAIDAS = b.SAIDAS,
                         .PSLD_FINAL = inicial - b.SAIDAS,
                         .PLOTE_FORNECEDOR = b.LOTE_FORNECEDOR});
            }
        });
    }
    return lanc;
}

// Asks what the Part asks before the transaction; false when the clerk stopped.
bool confirmsDraft(NFeEntrada &r, const QDate &data, bool &replaces)
{
    const db::TRyApplicationContextUserData user = currentUser();
    bool closed = false;
    try {
        closed = stock::PeriodoFechadoCustoMedio(r.db(), r.empresa(), r.filial, data.year(),
                                                 data.month());
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return false;
    }
    if (closed) {
        MensagemSistema(user.nickname + S(", período do lançamento com status FECHADO!\r"
                                          "Operação de salvar o rascunho não permitida."),
                        QStringLiteral("E"));
        r.focoSugerido = QStringLiteral("mskDtEntrada");
        return false;
    }
    QString question = user.name + S(", deseja realmente salvar um rascunho do lançamento?");
    if (!r.vinculoPedidosCompra.cdsPedidosVinculados.isEmpty())
        question += S("\rObs.: O vínculo com compras NÃO será salvo, tornando necessário refazer "
                      "o mesmo.");
    if (!ConfirmacaoSistema(question, QStringLiteral("S")))
        return false;
    if (!r.ValidaCabecalhoEntrada())
        return false;
    try {
        replaces = r.db()
                       .scalar(QStringLiteral("SELECT COUNT(*) FROM CE_MOVIM_RASCUNHO WHERE"
                                              " COD_EMP = ? AND CHAVEACESSO = ?"),
                               {r.empresa(), r.cdsdtsXMLEntrada->ChaveAcesso})
                       .toInt() > 0;
    } catch (const std::exception &e) {
        MensagemSistema(S("Erro ao realizar pesquisa de rascunho de lançamento! Msg.Original : ") +
                            originalMessage(e),
                        QStringLiteral("E"));
        return false;
    }
    return !replaces ||
           ConfirmacaoSistema(user.name + S(" ATENÇÃO! Rascunho do lançamento já existe no banco "
                                            "de dados! Deseja substituir?"),
                              QStringLiteral("N"));
}

} // namespace

QList<RascunhoEntrada> PesquisaRascunhos(db::Database &db, int company, int branch,
                                         const QDate &inicio, const QDate &fim)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT R.COD_EMP, R.LANC, R.DOC, R.DATA, R.VR_PRODUTOS, CASE WHEN"
                       " R.FLAG_CLI_FORN = 'C' THEN (SELECT C.NOME_FANTASIA FROM TCLIENTES C"
                       " WHERE C.COD_EMP = R.COD_EMP AND C.COD_CLI = R.COD_FORN) ELSE (SELECT"
                       " F.FANTASIA FROM TFORNECEDOR F WHERE F.COD_EMP = R.COD_EMP AND"
                       " F.COD_FORN = R.COD_FORN) END AS NOME_DEST FROM CE_MOVIM_RASCUNHO R"
                       " WHERE R.COD_EMP = ? AND R.COD_DIV = ? AND R.DATA >= ? AND R.DATA < ?"
                       " ORDER BY R.DATA, R.LANC"),
        {company, branch, inicio, fim.addDays(1)});
    QList<RascunhoEntrada> list;
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                     db::toDate(q.value(3)), q.value(5).toString().trimmed(),
                     q.value(4).toDouble()});
    return list;
}

bool SalvaRascunho(NFeEntrada &r)
{
    if (!r.cdsdtsXMLEntrada) {
        // Nothing to park: the header check tells the clerk what is missing.
        r.ValidaCabecalhoEntrada();
        return false;
    }
    const QDate data = entryDate(r);
    r.cdsdtsXMLEntrada->Data = data;
    bool replaces = false;
    if (!confirmsDraft(r, data, replaces))
        return false;
    const QString arquivo = filePath(r);
    const QFileInfo info(arquivo);
    const QString marcado = info.dir().filePath(QStringLiteral("_") + NomeArquivoXMLDe(arquivo) +
                                                QStringLiteral(".xml"));
    try {
        db::Transaction tx(r.db());
        try {
            // The old draft and the new one go together: a failure keeps the old one.
            if (replaces)
                step(S("Erro ao remover rascunho do lançamento do banco de dados! "
                       "Msg.Original: "),
                     [&] {
                         ExcluiRascunhosPorChave(r.db(), r.empresa(),
                                                 r.cdsdtsXMLEntrada->ChaveAcesso);
                     });
            writeDraft(r, data);
        } catch (const StepFailure &f) {
            tx.rollback();
            MensagemSistema(f.message, QStringLiteral("E"));
            return false;
        }
        if (info.exists() && !QFileInfo::exists(marcado))
            db::renomeiaArquivoNaTransacao(r.db(), arquivo, marcado);
        tx.commit();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return false;
    }
    MensagemSistema(S("Rascunho salvo com sucesso! Para recuperá-lo e continuar o lançamento "
                      "clique em \"Mais Opções\" no canto superior direito da janela!"),
                    QStringLiteral("I"));
    return true;
}

bool ExcluiRascunhoEscolhido(db::Database &db, const RascunhoEntrada &rascunho)
{
    if (!ConfirmacaoSistema(currentUser().name + S(", deseja excluir o rascunho do documento de nº") +
                                QString::number(rascunho.DOC) + QStringLiteral("?"),
                            QStringLiteral("N")))
        return false;
    try {
        return ExcluiRascunho(db, rascunho.COD_EMP, rascunho.LANC);
    } catch (const std::exception &e) {
        MensagemSistema(S("Erro ao excluir rascunho do lançamento!  Msg.Original: ") +
                            originalMessage(e),
                        QStringLiteral("E"));
        return false;
    }
}

} // namespace tarvo::receipt

namespace tarvo::receipt {

namespace {

using Row = QVariantMap;

std::vector<Row> rowsOf(QSqlQuery &q)
{
    std::vector<Row> rows;
    while (q.next()) {
        Row row;
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i).toUpper(), q.value(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

// A column the reader needs; a dropped or misspelt one stops the recovery.
QVariant col(const Row &row, const char *name)
{
    const auto it = row.constFind(QString::fromLatin1(name));
    if (it == row.constEnd())
        throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(QString::fromLatin1(name)));
    return *it;
}

QString text(const Row &row, const char *name)
{
    return col(row, name).toString().trimmed();
}

ItemXMLEntrada itemFrom(const Row &row)
{
    ItemXMLEntrada i;
    i.ITEM = col(row, "ITEM").toInt();
    i.ProdutoVinc = col(row, "COD_PROD").toInt();
    i.DESC_PROD_VINC = text(row, "DESCRICAO");
    i.CodProd = text(row, "COD_PROD_NFE");
    i.Produto = text(row, "DESC_PROD_NFE");
    i.QtdVinc = valor(col(row, "QTD"));
    i.Qtd = formatFloat(col(row, "QTD_NFE").toDouble(), 4);
    i.UnidNFe = text(row, "UNID_NFE");
    i.UnidProdCad = text(row, "UNID");
    i.VrUnitVinc = valor(col(row, "VR_UNIT"));
    i.VrUnit = formatFloat(col(row, "VR_UNIT_NFE").toDouble(), 2);
    const std::pair<const char *, Valor *> valores[] = {
        {"BC_ICMS", &i.vBCICMS},        {"VR_ICMS", &i.vICMS},
        {"ICMS", &i.pICMS},             {"RED_BASE_ICMS", &i.RedBCICMS},
        {"VR_ICMS_ORIGINAL", &i.VrICMSOriginal}, {"VR_BASEICMS_ORIGINAL", &i.VrBaseICMSOriginal},
        {"PERC_IPI", &i.pIPI},          {"VLR_IPI", &i.vIPI},
        {"ST_PERC_MVA", &i.pIVA},       {"ST_ALIQ_ICMS_INTERNA", &i.AliqInt},
        {"VR_TOTAL", &i.VrlTotalProdCad}, {"VR_TOTAL_NFE", &i.VlrTotalNFe},
        {"ST_RED_BC_OPER_PROP", &i.RedBCST}, {"ALIQ_PIS", &i.pPIS},
        {"ALIQ_COFINS", &i.pCOFINS},    {"VR_PIS", &i.vPIS},
        {"VR_COFINS", &i.vCOFINS},      {"BC_ICMS_ST", &i.BCICMSST},
        {"VR_ICMS_ST", &i.VrICMSST},    {"BC_IPI", &i.BC_IPI},
        {"BC_PIS", &i.BC_PIS},          {"BC_COFINS", &i.BC_COFINS},
        {"VR_FRETE", &i.vFrete},        {"VR_SEGURO", &i.vSeguro},
        {"VR_DESCONTO", &i.vDesc},      {"VR_DESPACESS", &i.vOutras},
        {"VLR_PAUTA_IPI", &i.vUnid},    {"QTD_TRIB", &i.qUnid},
        {"VLR_UNIT_TRIB", &i.vUnTrib},  {"VL_BC_ICMS_SN", &i.VL_BC_ICMS_SN},
        {"ALIQ_ICMS_SN", &i.ALIQ_ICMS_SN}, {"VL_ICMS_SN", &i.VL_ICMS_SN},
        {"VLR_BC_FCP_ST", &i.Vlr_BC_FCP_ST}, {"PERC_FCP_ST", &i.Perc_FCP_ST},
        {"VLR_FCP_ST", &i.Vlr_FCP_ST},  {"VLR_BC_FCP", &i.Vlr_BC_FCP},
        {"PERC_FCP", &i.Perc_FCP},      {"VLR_FCP", &i.Vlr_FCP}};
    for (const auto &[name, target] : valores)
        *target = valor(col(row, name));
    i.CFOP = text(row, "CFOP_NFE");
    i.CST = text(row, "CST");
    i.CST_ICMS_ENFDECLARANTE = text(row, "CST_ICMS_ENFDECLARANTE");
    i.CST_PIS = text(row, "CST_PIS");
    i.CST_COFINS = text(row, "CST_COFINS");
    i.OrigMerc = text(row, "ORIG_MERC");
    i.CST_IPI = text(row, "CST_IPI");
    i.CST_IPI_ENFDECLARANTE = text(row, "CST_IPI_ENFDECLARANTE");
    i.COD_ENQ_IPI = text(row, "COD_ENQUAD_IPI");
    i.uTrib = text(row, "UNID_TRIB");
    if (!col(row, "TIPO_INF_FISCAL").isNull())
        i.TIPO_INF_FISCAL = col(row, "TIPO_INF_FISCAL").toInt();
    i.PESQ_TRIB = text(row, "PESQ_TRIB");
    i.CFOP_ContraPartida = text(row, "CFOP_CONTRA_PARTIDA");
    if (!col(row, "PED_COMP").isNull())
        i.xPed = QString::number(col(row, "PED_COMP").toInt());
    if (!col(row, "ITEM_PED_COMP").isNull())
        i.nItemPed = col(row, "ITEM_PED_COMP").toInt();
    return i;
}

bool recoverItems(NFeEntrada &r, int lanc)
{
    db::Database &db = r.db();
    r.cdsdtsXMLEntradaItens.clear();
    r.cdsLoteValidade.clear();
    std::vector<Row> items;
    try {
        QSqlQuery q = db.exec(QStringLiteral("SELECT I.*, P.DESCRICAO FROM CE_MOVIM_ITEM_RASCUNHO I"
                                             " LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = I.COD_EMP"
                                             " AND P.COD_PROD = I.COD_PROD) WHERE I.COD_EMP = ?"
                                             " AND I.LANC = ? ORDER BY I.ITEM"),
                              {r.empresa(), lanc});
        items = rowsOf(q);
    } catch (const std::exception &e) {
        MensagemSistema(S("Erro ao pesquisar os itens do rascunho do lançamento! Msg.Original: ") +
                            originalMessage(e),
                        QStringLiteral("E"));
        return false;
    }
    if (items.empty()) {
        MensagemSistema(S("Não foi possível encontrar os itens do rascunho do lançamento indicado!"),
                        QStringLiteral("E"));
        return false;
    }
    for (const Row &row : items) {
        const ItemXMLEntrada item = itemFrom(row);
        r.filial = col(row, "COD_FIL_EST_FISICO").toInt();
        r.cdsdtsXMLEntradaItens << item;
        QSqlQuery b = db.exec(QStringLiteral("SELECT * FROM CE_LOTEVALIDADE_RASCUNHO WHERE COD_EMP"
                                             " = ? AND LANC = ? AND ITEM = ? AND COD_PROD = ?"),
                              {r.empresa(), lanc, item.ITEM, item.ProdutoVinc});
        for (const Row &batch : rowsOf(b)) {
            LoteValidadeEntrada l;
            l.COD_EMP = col(batch, "COD_EMP").toInt();
            l.COD_FIL = col(batch, "COD_FIL").toInt();
            l.COD_PROD = col(batch, "COD_PROD").toInt();
            l.ITEM = col(batch, "ITEM").toInt();
            l.SLD_INICIAL = valor(col(batch, "SLD_INICIAL"));
            l.SAIDAS = col(batch, "SAIDAS").toDouble();
            l.DT_FABRICACAO = db::toDate(col(batch, "DT_FABRICACAO"));
            l.DT_VALIDADE = db::toDate(col(batch, "DT_VALIDADE"));
            l.LOTE_FORNECEDOR = text(batch, "LOTE_FORNECEDOR");
            r.cdsLoteValidade << l;
        }
    }
    return true;
}

} // namespace

bool RecuperaRascunho(NFeEntrada &r, int lanc)
{
    QSqlQuery q = r.db().exec(QStringLiteral("SELECT * FROM CE_MOVIM_RASCUNHO WHERE COD_EMP = ? AND"
                                             " LANC = ?"),
                              {r.empresa(), lanc});
    const std::vector<Row> rows = rowsOf(q);
    if (rows.empty())
        return false;
    const Row &h = rows.front();
    r.RestauraBotoesRecalculo();
    r.RecuperandoRascunho = 1;
    r.vinculoPedidosCompra.Limpa();
    CabecalhoXMLEntrada c;
    c.NF = col(h, "DOC").toInt();
    c.Data = db::toDate(col(h, "DATA"));
    c.DtEmissao = db::toDate(col(h, "DT_EMISSAO"));
    c.DtSaida = db::toDate(col(h, "DT_SAIDA"));
    c.Serie = text(h, "SERIE");
    c.VrNF = valor(col(h, "VR_PRODUTOS"));
    c.VrProdutos = valor(col(h, "VLR_TOT_PRODUTOS"));
    c.VrBCICMS = valor(col(h, "BC_ICMS"));
    c.VrICMS = valor(col(h, "VR_ICMS"));
    c.VrIPI = valor(col(h, "VLR_TOT_IPI"));
    c.OBS = text(h, "OBS");
    c.ChaveAcesso = text(h, "CHAVEACESSO");
    c.BCICMSST = valor(col(h, "ST_BASE_ICMS"));
    c.VrICMSST = valor(col(h, "ST_VR_ICMS"));
    c.vPIS = valor(col(h, "VR_PIS"));
    c.vCOFINS = valor(col(h, "VR_COFINS"));
    c.vFrete = valor(col(h, "VR_FRETE"));
    c.vSeguro = valor(col(h, "VR_SEGURO"));
    c.vDesconto = valor(col(h, "VR_DESCONTO"));
    c.vDespesas = valor(col(h, "VR_DESP_ACESSORIAS"));
    c.RefNFe = text(h, "CHAVE_FISCAL_ELETRONICA_REF");
    c.CPG = col(h, "CPG").toInt();
    c.FLAG_CLI_FORN = text(h, "FLAG_CLI_FORN");
    c.Vlr_FCP_ST = valor(col(h, "VLR_TOT_FCP_ST"));
    c.Vlr_FCP = valor(col(h, "VLR_TOT_FCP"));
    c.CRT = col(h, "CRT_EMIT").toInt();
    r.cdsdtsXMLEntrada = c;
    r.cdsdtsXMLEntradaItens.clear();
    r.cdsLoteValidade.clear();
    r.dataEntrada = c.Data.toString(QStringLiteral("dd/MM/yy"));
    r.especie = QStringLiteral("NFe");
    r.filial = col(h, "COD_DIV").toInt();
    r.cfop = text(h, "CFOP");
    r.SincronizaCFOP();
    r.codigoParceiro.clear();
    r.nomeParceiro.clear();
    r.VinculaFornCli(QString::number(col(h, "COD_FORN").toInt()));
    if (r.codigoParceiro.trimmed().isEmpty() || r.codigoParceiroNumero() == 0) {
        // The party is gone: nothing of the draft stays in the window.
        r.cdsdtsXMLEntrada.reset();
        r.RecuperandoRascunho = 0;
        r.ColoreGradeItens = true;
        return false;
    }
    r.cnpjEmitente = text(h, "CNPJ_NFE");
    r.razaoEmitente = text(h, "RAZAO_SOCIAL_NFE");
    return recoverItems(r, lanc);
}

} // namespace tarvo::receipt
