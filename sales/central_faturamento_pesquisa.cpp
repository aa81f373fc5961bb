#include "sales/central_faturamento_pesquisa.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/index_lead.h"
#include "framework/db/transaction.h"
#include "sales/filtro_pedidos.h"
#include "sales/parametros_venda.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// The holder columns are VARCHAR(60).
QString CentralPesquisaCorta(const QString &s)
{
    return s.left(60);
}

QString CentralPesquisaTexto(const QVariant &v)
{
    return v.toString().trimmed();
}

// The search's own conditions (situations, dates, batch) and the order list's filters, under
// the aliases PED (order) and CLI (customer).
CondicoesSql CentralPesquisaCondicoes(db::Database &db,
                                      const PRC_ERP_CONS_PEDIDOS_CENTRAL_FATURAMENTO_Args &args,
                                      const QDateTime &agora)
{
    CondicoesSql c;
    QVariantList situacoes;
    for (const QString *p : {&args.PABERTO, &args.PSEPARACAO, &args.PPROCESSO})
        situacoes << CentralPesquisaTexto(*p);
    c.add(u" AND PED.SITUACAO IN (?, ?, ?)"_s, situacoes);
    const QDate inicio = QDate::fromString(CentralPesquisaTexto(args.PDT_INI), u"yyyy-MM-dd"_s);
    const QDate fim = QDate::fromString(CentralPesquisaTexto(args.PDT_FIM), u"yyyy-MM-dd"_s);
    if (!inicio.isValid() || !fim.isValid())
        throw Error(u"Período de pesquisa inválido."_s);
    // Dates may carry a time: the last day runs to its end.
    const QString coluna =
        args.PTIPO_DATA == 0 ? u"PED.DATA"_s : u"PED.DT_ENTREGA"_s;
    c.add(u" AND "_s + coluna + u" >= ? AND "_s + coluna + u" < ?"_s,
          {QDateTime(inicio, QTime(0, 0)), QDateTime(fim.addDays(1), QTime(0, 0))});
    if (args.PCOD_LOTE)
        c.add(u" AND PED.COD_LOTE = ?"_s, {*args.PCOD_LOTE});

    FiltroPedidos f;
    const auto codigo = [](int v) -> std::optional<int> {
        return v > 0 ? std::optional<int>(v) : std::nullopt;
    };
    const auto marcado = [](const QString &flag) { return CentralPesquisaTexto(flag) == u"S"_s; };
    f.filialCombo = codigo(args.PCOD_DIV);
    f.vendedorCombo = codigo(args.PCOD_VEND);
    f.tipoMovtoCombo = codigo(args.PTIPO_MOVTO);
    f.itinerario = codigo(args.PITINERARIO);
    f.cxaPal = marcado(args.PCXA_PAL);
    f.comObservacao = marcado(args.POBS_PED);
    f.itensCancelados = marcado(args.PITENS_CANC);
    f.bloqueadoTpMovto = marcado(args.PBLOQ_TIPO_MOVTO);
    f.bloqueadoCredito = marcado(args.PBLOQ_REGRA_CREDITO);
    f.agora = agora;
    FiltrosInsSQL(db.dialect(), f, c);
    return c;
}

const char *const kCentralPesquisaOrigem =
    " FROM PV_PEDIDO PED"
    " INNER JOIN TCLIENTES CLI ON CLI.COD_EMP = PED.COD_EMP AND CLI.COD_CLI = PED.COD_CLI";

// The ten release flags of the billing record, as VAL_ columns.
const char *const kCentralPesquisaFlags[] = {
    "INATIVIDADE",     "REGRA_CREDITO", "TIPO_MOVTO", "DT_ENTREGA",    "ITINERARIO_DT_ENTREGA",
    "VERBA_COMERCIAL", "VLR_MINIMO",    "ESTOQUE",    "QTD_PED_BONIF", "SEP_AUT_QTD_SOLIC_FAT",
};

QString CentralPesquisaSelect(const db::Dialect &dialect)
{
    const QString codigo = dialect.integerCode(u"PDI.COD_PROD"_s);
    QString flags;
    for (const char *f : kCentralPesquisaFlags) {
        const QString n = QString::fromLatin1(f);
        flags += u", FAT."_s + n + u" AS VAL_"_s + n;
    }
    QString sql =
        u"SELECT PED.COD_EMP AS COD_EMPRESA, PED.COD_PED AS COD_PEDIDO, PED.COD_DIV, PED.COD_CLI,"
        " CLI.NOME_FANTASIA, PED.DATA, PED.DT_ENTREGA, PED.SITUACAO,"
        " CASE PED.SITUACAO WHEN 'A' THEN 'ABERTO' WHEN 'S' THEN 'EM SEPARAÇÃO'"
        " WHEN 'P' THEN 'EM PROCESSO' WHEN 'F' THEN 'FINALIZADO' WHEN 'C' THEN 'CANCELADO'"
        " ELSE '' END AS SITUACAO_DESC,"
        " PED.COD_VEND, VEN.NOME AS VENDEDOR, CLI.BAIRRO, CLI.CIDADE AS COD_CID,"
        " CID.DESCRICAO AS CIDADE, PED.TIPO_MOVTO, TMV.APELIDO AS APELIDO_TIPO_MOVTO,"
        " PED.COD_LOTE, ITL.ITNDES AS ITINERARIO, LOT.DATA AS DT_LOTE,"
        " PED.VR_PEDIDO, PED.VR_COMISSAO, PED.VR_CUSTO, PED.VR_DESC, PED.VLR_FRETE,"
        " PED.VR_DESPESA_PED, PED.PERC_DESC_TOTAL, PED.TIPO_PERC_DESC_TOTAL, PED.COD_PAGTO,"
        " ITC.SEGUNDA, ITC.TERCA, ITC.QUARTA, ITC.QUINTA, ITC.SEXTA, ITC.SABADO, ITC.DOMINGO,"
        " VEN.HAB_VERBACOMERCIAL, VEN.VLR_LIM_NEG_VB, CLI.ATIVO AS CLI_ATIVO,"
        " CLI.FLAG AS CLI_FLAG, PED.PED_BLOQUEADO_TPMOVTO, PED.JUSTIF_DESBLOQ_TPMOVTO"_s +
        flags +
        u", PED.CXAPAL AS CXA_PAL, PED.STATUS_PED, PED.USUARIO, PED.ID_PDA, PED.GERAUTNF,"
        " PED.VOLUME, PED.FLAG, PED.DT_VECTO,"
        " (SELECT SUM(PDI.QTD * PRO.PESO_BRUTO) FROM PV_PED_ITEM PDI"
        "  INNER JOIN CE_PRODUTOS PRO ON PRO.COD_EMP = PDI.COD_EMP"
        "  AND PRO.COD_PROD = %1"
        "  WHERE PDI.COD_EMP = PED.COD_EMP AND PDI.COD_PED = PED.COD_PED"
        "  AND COALESCE(PDI.CANCELADO, 'N') <> 'S') AS PESO_BRUTO_TOT,"
        " (SELECT SUM(PDI.QTD * PRO.PESO_LIQ) FROM PV_PED_ITEM PDI"
        "  INNER JOIN CE_PRODUTOS PRO ON PRO.COD_EMP = PDI.COD_EMP"
        "  AND PRO.COD_PROD = %1"
        "  WHERE PDI.COD_EMP = PED.COD_EMP AND PDI.COD_PED = PED.COD_PED"
        "  AND COALESCE(PDI.CANCELADO, 'N') <> 'S') AS PESO_LIQ_TOT"_s.arg(codigo) +
        QString::fromLatin1(kCentralPesquisaOrigem) +
        u" LEFT JOIN VD_VENDEDOR VEN ON VEN.COD_EMP = PED.COD_EMP AND VEN.COD_VEND = PED.COD_VEND"
        " LEFT JOIN TCIDADES CID ON CID.COD_EMP = CLI.COD_EMP AND CID.COD_CID = CLI.CIDADE"
        " LEFT JOIN VD_TIPOMOVTO TMV ON TMV.COD_EMP = PED.COD_EMP"
        " AND TMV.COD_TIPO_OP = PED.TIPO_MOVTO"
        " LEFT JOIN VD_LOTE_CADPED LOT ON LOT.COD_EMP = PED.COD_EMP AND LOT.COD_LOTE = PED.COD_LOTE"
        " LEFT JOIN LG_ITINERARIO ITL ON ITL.COD_EMP = LOT.COD_EMP AND ITL.ITNCOD = LOT.ITN_COD"
        " LEFT JOIN LG_ITINERARIO ITC ON ITC.COD_EMP = CLI.COD_EMP AND ITC.ITNCOD = CLI.ITNCOD"
        " LEFT JOIN PV_PEDIDO_FATURAMENTO FAT ON FAT.COD_EMP = PED.COD_EMP"
        " AND FAT.COD_PED = PED.COD_PED"_s;
    return sql;
}

} // namespace

db::RowSet PRC_ERP_CONS_PEDIDOS_CENTRAL_FATURAMENTO(
    db::Database &db, const PRC_ERP_CONS_PEDIDOS_CENTRAL_FATURAMENTO_Args &args)
{
    db::Transaction tx(db);
    const int empresa = args.PCOD_EMP;
    const int usuario = args.PCOD_USER;
    const QString nome = CentralPesquisaCorta(CentralPesquisaTexto(args.PUSUARIO));
    const QString estacao = CentralPesquisaCorta(CentralPesquisaTexto(args.PESTACAO));
    const int expira = args.PMIN_EXPIRA;
    const QDateTime agora = db.serverDateTime();
    const CondicoesSql c = CentralPesquisaCondicoes(db, args, agora);

    // Taking and checking are one statement per order row: an order another centre or an
    // entry window took meanwhile is left alone.
    QString livre =
        u"COALESCE(STATUS_PED, 'D') NOT IN ('B', 'H', 'C')"
        " OR (STATUS_PED = 'H' AND COD_USER_STATUS_PED = ? AND ESTACAO_STATUS_PED = ?)"_s;
    QVariantList valores{usuario, nome, estacao, agora, empresa};
    valores += c.valores;
    valores << usuario << estacao;
    if (expira > 0) {
        livre += u" OR (STATUS_PED = 'H' AND (DT_STATUS_PED IS NULL OR DT_STATUS_PED < ?))"_s;
        valores << agora.addSecs(-qint64(expira) * 60);
    }
    db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'H', COD_USER_STATUS_PED = ?,"
            " USUARIO_STATUS_PED = ?, ESTACAO_STATUS_PED = ?, DT_STATUS_PED = ?"
            " WHERE COD_EMP = ? AND COD_PED IN (SELECT PED.COD_PED"_s +
                QString::fromLatin1(kCentralPesquisaOrigem) +
                u" WHERE PED.COD_EMP = PV_PEDIDO.COD_EMP"_s + c.sql + u") AND ("_s + livre + u")"_s,
            valores);

    QVariantList lista{empresa, usuario, estacao};
    lista += c.valores;
    QSqlQuery q = db.exec(CentralPesquisaSelect(db.dialect()) +
                              u" WHERE PED.COD_EMP = ? AND PED.STATUS_PED = 'H'"
                              " AND PED.COD_USER_STATUS_PED = ? AND PED.ESTACAO_STATUS_PED = ?"_s +
                              c.sql + u" ORDER BY PED.COD_PED"_s,
                          lista);
    db::RowSet rows = db::RowSet::fromQuery(q);
    tx.commit();
    return rows;
}

db::RowSet PRC_ERP_CONS_ITENS_CENTRAL_FATURAMENTO(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                                  const QString &PPEDIDOS)
{
    const int empresa = PCOD_EMP;
    QVariantList pedidos;
    if (const int pedido = PCOD_PED; pedido > 0) {
        pedidos << pedido;
    } else {
        // Only numbers reach the statement, each as a bound value.
        for (const QString &parte : PPEDIDOS.trimmed().split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = parte.trimmed().toInt(&ok);
            if (!ok)
                throw Error(u"Lista de pedidos inválida: "_s + parte.trimmed());
            pedidos << n;
        }
    }
    // Items keep the product as it was keyed; the product's key is reached by the code it holds.
    const QString codigo = db.dialect().integerCode(u"PDI.COD_PROD"_s);
    db::RowSet todos;
    // A few hundred numbers per statement keep within every engine's limit of bound values.
    constexpr qsizetype kBloco = 500;
    for (qsizetype i = 0; i < pedidos.size(); i += kBloco) {
        const QVariantList bloco = pedidos.mid(i, kBloco);
        QVariantList valores{empresa};
        valores += bloco;
        QSqlQuery q = db.exec(
            u"SELECT PDI.COD_EMP, PDI.COD_PED, PDI.ITEM, PDI.COD_PROD,"
            " COALESCE(FN_CODIGO_PRODUTO(PDI.COD_EMP, %1),"
            " PDI.COD_PROD) AS COD_PROD_EXIB, PRO.DESCRICAO, PDI.UNID, PDI.QTD, PDI.QTD_SOLIC,"
            " PDI.QTDCONF_FAT, PRO.PE_QTD, PRO.PE_UNID, PRO.FATOR, PRO.FATORUN,"
            " PRO.FAT_OBRGMULTUNDSAUX, PDI.PE_QTD AS PE_QTD_PED, PDI.FATOR_QTD AS FATOR_PED,"
            " PDI.QTD_VOLUMES_IT AS IT_PED_VOL,"
            " (SELECT MAX(CFG.REGRA_APLICACAO) FROM AFVC_CONFIG_VERBA_LISTA CFG"
            "  WHERE CFG.COD_EMP = PDI.COD_EMP AND CFG.COD_LSTPRC = PDI.COD_LSTPRC)"
            " AS REGRA_APLICACAO,"
            " PRO.INC_ICM, PDI.CANCELADO,"
            " CASE WHEN PDI.CANCELADO = 'S' THEN 'SIM' ELSE 'NÃO' END AS CANCELADO_DESC,"
            " PDI.MOTIVO_DIVERGENCIA, PDI.COD_LSTPRC, PDI.VR_VENDA_ORIG, PDI.VR_UNIT,"
            " PDI.VR_TOTAL, PDI.VR_CUSTO, PDI.VR_COMPRA, PDI.DESCONTO, PDI.PERC_DESCONTO_INTDUAL,"
            " PDI.COMISSAO, PDI.COMISSAODIFVDRPRD, PDI.COMISSAODIFVDRDESC,"
            " COALESCE(PDI.PERC_TOLERANCIA_FC, PRO.PERC_TOLERANCIA_FC) AS PERC_TOLERANCIA_FC,"
            " PDI.COD_FIL_EST_FISICO, PRO.OBG_LOTE_VALIDADE_MANUAL, PDI.COD_SET_SEP"
            " FROM PV_PED_ITEM PDI"
            " LEFT JOIN CE_PRODUTOS PRO ON PRO.COD_EMP = PDI.COD_EMP"
            " AND PRO.COD_PROD = %1"
            " WHERE PDI.COD_EMP = ? AND PDI.COD_PED"_s.arg(codigo) +
                listaParametros(int(bloco.size())) + u" ORDER BY PDI.COD_PED, PDI.ITEM"_s,
            valores);
        db::RowSet parte = db::RowSet::fromQuery(q);
        if (todos.columns.isEmpty())
            todos.columns = parte.columns;
        todos.rows += parte.rows;
    }
    return todos;
}

namespace {

QString CentralPesquisaErro(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// Copies the result's columns that the list has (the keys under their list names).
void CentralPesquisaCopiaLinha(db::Dataset &lista, const db::RowSet &rows, qsizetype linha,
                               const QHash<QString, QString> &nomes)
{
    for (qsizetype c = 0; c < rows.columns.size(); ++c) {
        const QString coluna = nomes.value(rows.columns[c], rows.columns[c]);
        if (db::Field *f = lista.FindField(coluna)) {
            const QVariant v = rows.rows[linha].value(c);
            f->SetValue(v.isNull() ? QVariant() : v);
        }
    }
}

} // namespace

int MinutosExpiraCentral(db::Database &db)
{
    return ParametrosVenda::le(db).MIN_EXPIRA_CENTRAL_FAT.value_or(kMinutosExpiraCentralPadrao);
}

int LiberaSobrasCentral(db::Database &db, int empresa, const DonoTrava &dono)
{
    return db
        .exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'D', COD_USER_STATUS_PED = NULL,"
              " USUARIO_STATUS_PED = NULL, ESTACAO_STATUS_PED = NULL, DT_STATUS_PED = NULL"
              " WHERE COD_EMP = ? AND STATUS_PED = 'H' AND COD_USER_STATUS_PED = ?"
              " AND ESTACAO_STATUS_PED = ?"_s,
              {empresa, dono.codUsuario, CentralPesquisaCorta(dono.estacao)})
        .numRowsAffected();
}

int RenovaReservasCentral(db::Database &db, int empresa, const DonoTrava &dono)
{
    return db
        .exec(u"UPDATE PV_PEDIDO SET DT_STATUS_PED = ? WHERE COD_EMP = ? AND STATUS_PED = 'H'"
              " AND COD_USER_STATUS_PED = ? AND ESTACAO_STATUS_PED = ?"_s,
              {db.serverDateTime(), empresa, dono.codUsuario, CentralPesquisaCorta(dono.estacao)})
        .numRowsAffected();
}

bool PedidoReservadoCentral(db::Database &db, int empresa, int pedido, const DonoTrava &dono)
{
    // The order by its number, the company an expression on PostgreSQL: never analysed, a
    // shallow index led by the company prices alike and walks all the company's orders.
    return !db.scalar(u"SELECT 1 FROM PV_PEDIDO WHERE "_s +
                          db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                          u" = ? AND COD_PED = ? AND STATUS_PED = 'H'"
                          " AND COD_USER_STATUS_PED = ? AND ESTACAO_STATUS_PED = ?"_s,
                      {empresa, pedido, dono.codUsuario, CentralPesquisaCorta(dono.estacao)})
                .isNull();
}

QString DataLoteExibicaoCentral(int codLote, const QDateTime &dataLote)
{
    if (codLote < 1 || !dataLote.isValid())
        return QString();
    return dataLote.date().toString(u"dd/MM/yyyy"_s);
}

bool PesquisaPedidosCentral(CentralFaturamento &central, const FiltroPesquisaCentral &filtro,
                            QString &erro)
{
    central.CriaListas();
    db::Database &db = central.db();
    db::RowSet rows;
    try {
        const auto sn = [](bool b) { return b ? u"S"_s : u"N"_s; };
        PRC_ERP_CONS_PEDIDOS_CENTRAL_FATURAMENTO_Args args;
        args.PCOD_EMP = central.empresa();
        args.PCOD_DIV = filtro.filial;
        args.PDT_INI = filtro.inicio.toString(u"yyyy-MM-dd"_s);
        args.PDT_FIM = filtro.fim.toString(u"yyyy-MM-dd"_s);
        args.PTIPO_DATA = filtro.tipoData;
        args.PCOD_VEND = filtro.vendedor;
        args.PTIPO_MOVTO = filtro.tipoMovto;
        args.PITINERARIO = filtro.itinerario;
        if (!filtro.lote.trimmed().isEmpty())
            args.PCOD_LOTE = filtro.lote.trimmed().toInt();
        args.PCXA_PAL = sn(filtro.cxaPal);
        args.POBS_PED = sn(filtro.observacao);
        args.PITENS_CANC = sn(filtro.itensCancelados);
        args.PBLOQ_TIPO_MOVTO = sn(filtro.bloqTipoMovto);
        args.PBLOQ_REGRA_CREDITO = sn(filtro.bloqRegraCredito);
        args.PABERTO = filtro.emProcesso ? u"P"_s : u"A"_s;
        args.PSEPARACAO = filtro.emProcesso ? u"P"_s : u"S"_s;
        args.PPROCESSO = u"P"_s;
        args.PCOD_USER = central.dono().codUsuario;
        args.PUSUARIO = central.dono().usuario;
        args.PESTACAO = central.dono().estacao;
        args.PMIN_EXPIRA = MinutosExpiraCentral(db);
        rows = PRC_ERP_CONS_PEDIDOS_CENTRAL_FATURAMENTO(db, args);
    } catch (const std::exception &e) {
        erro = u"ERRO ao pesquisar pedidos!\rMsg.Original: "_s + CentralPesquisaErro(e);
        return false;
    }
    if (rows.isEmpty())
        return true;

    QList<int> pedidos;
    db::Dataset &lista = central.cdsPedidos;
    const QHash<QString, QString> nomes{{u"COD_EMPRESA"_s, u"COD_EMP"_s},
                                        {u"COD_PEDIDO"_s, u"COD_PED"_s}};
    try {
        lista.DisableControls();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            lista.Append();
            CentralPesquisaCopiaLinha(lista, rows, i, nomes);
            lista.FieldByName(u"ORDEM"_s).SetAsInteger(int(i + 1));
            lista.FieldByName(u"SELECIONA"_s).SetAsString(u"N"_s);
            lista.FieldByName(u"DT_LOTE_EXIB"_s)
                .SetAsString(DataLoteExibicaoCentral(lista.FieldByName(u"COD_LOTE"_s).AsInteger(),
                                                     lista.FieldByName(u"DT_LOTE"_s).AsDateTime()));
            for (const char *f :
                 {"HAB_DESBQ_FINANCEIRO", "HAB_DESBQ_REGRAS_COMERCIAIS", "HAB_DESBQ_SALDO_ESTOQUE"})
                lista.FieldByName(QString::fromLatin1(f)).SetAsString(u"N"_s);
            lista.Post();
            pedidos << lista.FieldByName(u"COD_PED"_s).AsInteger();
        }
        lista.First();
        lista.EnableControls();
    } catch (const std::exception &e) {
        if (lista.State() != db::DatasetState::Browse && lista.Active())
            lista.Cancel();
        lista.EnableControls();
        erro = u"ERRO ao alimentar grid de pedidos!\rMsg.Original: "_s + CentralPesquisaErro(e);
        return false;
    }
    return CarregaItensPedidosCentral(central, central.empresa(), pedidos, erro);
}

bool CarregaItensPedidosCentral(CentralFaturamento &central, int empresa, const QList<int> &pedidos,
                                QString &erro)
{
    if (pedidos.isEmpty())
        return true;
    const QString rotulo = pedidos.size() == 1 ? QString::number(pedidos.first()) : QString();
    db::RowSet rows;
    try {
        if (pedidos.size() == 1) {
            rows = PRC_ERP_CONS_ITENS_CENTRAL_FATURAMENTO(central.db(), empresa, pedidos.first(),
                                                          QString());
        } else {
            QStringList numeros;
            for (int p : pedidos)
                numeros << QString::number(p);
            rows = PRC_ERP_CONS_ITENS_CENTRAL_FATURAMENTO(central.db(), empresa, 0,
                                                          numeros.join(u','));
        }
    } catch (const std::exception &e) {
        erro = u"ERRO ao pesquisar itens do pedido "_s + rotulo + u"Msg.Original: "_s +
               CentralPesquisaErro(e);
        return false;
    }
    db::Dataset &itens = central.cdsItens;
    // The item list follows the current order: it is unhooked while every order's items go in.
    db::Dataset *mestre = itens.MasterSource();
    const QHash<QString, QString> nomes{{u"FATOR_PED"_s, u"FATOR_QTD_PED"_s}};
    int pedidoAtual = 0;
    try {
        itens.DisableControls();
        itens.SetMasterSource(nullptr, QString());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            pedidoAtual = rows.value(i, u"COD_PED"_s).toInt();
            itens.Append();
            CentralPesquisaCopiaLinha(itens, rows, i, nomes);
            itens.Post();
        }
    } catch (const std::exception &e) {
        if (itens.Active() && itens.State() != db::DatasetState::Browse)
            itens.Cancel();
        if (mestre)
            itens.SetMasterSource(mestre, u"COD_EMP;COD_PED"_s);
        itens.EnableControls();
        erro = u"ERRO ao alimentar grid de itens do pedido "_s + QString::number(pedidoAtual) +
               u"Msg.Original: "_s + CentralPesquisaErro(e);
        return false;
    }
    if (mestre)
        itens.SetMasterSource(mestre, u"COD_EMP;COD_PED"_s);
    itens.EnableControls();
    return true;
}

} // namespace tarvo::sales
