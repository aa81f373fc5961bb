#include "sales/pedido_entrada.h"

#include "framework/app/rights.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"
#include "sales/lista_pedidos.h"
#include "sales/parametros_venda.h"
#include "sales/pedido_estado.h"
#include "sales/tdm_venda.h"

#include <QDir>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

db::TRyApplicationContextUserData currentUser()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

QString flagOf(const QSqlRecord &record, const QSqlQuery &q, const char *column)
{
    return q.value(db::requireColumn(record, text(column))).toString().trimmed();
}

int intOf(const QSqlRecord &record, const QSqlQuery &q, const char *column)
{
    return q.value(db::requireColumn(record, text(column))).toInt();
}

void reopen(db::Dataset &d, const QString &sql, const QVariantList &params)
{
    d.Close();
    d.setSql(sql);
    d.setParams(params);
    d.Open();
}

} // namespace

// ---------------------------------------------------------------- lock

SP_ERP_ATUALIZA_STATUS_PED_Result
SP_ERP_ATUALIZA_STATUS_PED(db::Database &db, const SP_ERP_ATUALIZA_STATUS_PED_Args &args)
{
    db::Transaction tx(db);
    const int company = args.PCOD_EMP;
    const int order = args.PCOD_PED;
    const QString status = args.PSTATUS.trimmed().toUpper();
    const db::TRyApplicationContextUserData user = currentUser();
    const int userCode = args.PCOD_USER ? *args.PCOD_USER : user.userCode;
    const QString userName = args.PUSUARIO ? *args.PUSUARIO : user.name;
    const QString station = args.PESTACAO ? *args.PESTACAO : NomeComputador();

    const DonoTrava dono{userCode, userName, station};
    bool changed = false;
    if (status == QLatin1String("B"))
        changed = TravaPedidoEntrada(db, company, order, dono);
    else if (status == QLatin1String("D"))
        changed = DestravaPedidoEntrada(db, company, order, dono);
    else
        throw Error(text("Situação de bloqueio do pedido inválida: \"%1\".").arg(status));
    tx.commit();
    SP_ERP_ATUALIZA_STATUS_PED_Result result;
    result.returnValue = changed ? 1 : 0;
    return result;
}

bool AtualizaStatusPedidoBanco(db::Database &db, int company, int order, const QString &status)
{
    return SP_ERP_ATUALIZA_STATUS_PED(
               db, {.PCOD_EMP = company, .PCOD_PED = order, .PSTATUS = status.trimmed()})
               .returnValue == 1;
}

// ---------------------------------------------------------------- parameters

ParametrosPedido ParametrosPedido::read(db::Database &db, int company, int user)
{
    ParametrosPedido p;
    {
        const ParametrosVenda v = ParametrosVenda::le(db);
        p.HABLOTDIG = v.HABLOTDIG;
        p.TIPOFORMPED = v.TIPOFORMPED.trimmed();
        p.HABALTVENDEDORVDA = v.HABALTVENDEDORVDA;
        p.HABTRCDEV = v.HABTRCDEV;
        p.HAB_DESCONTO_TOTAL = v.HAB_DESCONTO_TOTAL;
        p.PERMITE_DESC_FORA_LISTA = v.PERMITE_DESC_FORA_LISTA;
        p.PERC_LUCRO_MIN_PED = v.PERC_LUCRO_MIN_PED;
    }
    {
        QSqlQuery q = db.exec(text("SELECT * FROM CE_PARAMETRO"));
        if (q.next())
            p.HAB_EMPENHO = flagOf(q.record(), q, "HAB_EMPENHO");
    }
    QSqlQuery q = db.exec(text("SELECT * FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                          {company, user});
    p.COD_USER = user;
    if (q.next()) {
        const QSqlRecord r = q.record();
        p.NOME = flagOf(r, q, "NOME");
        p.HABVISFIL = flagOf(r, q, "HABVISFIL");
        p.TIPO_MOVTO_PADRAO = intOf(r, q, "TIPO_MOVTO_PADRAO");
        p.EDIT_PRECO_PEDVENDA = flagOf(r, q, "EDIT_PRECO_PEDVENDA");
        p.BLOQ_ALT_TIPOMOVTO = flagOf(r, q, "BLOQ_ALT_TIPOMOVTO");
        p.BLOQ_CALCULO_FRETE_PED = flagOf(r, q, "BLOQ_CALCULO_FRETE_PED");
        p.HAB_DEF_VENC_PED = flagOf(r, q, "HAB_DEF_VENC_PED");
        p.HAB_DESCONTO_TOTAL_PEDIDO = flagOf(r, q, "HAB_DESCONTO_TOTAL_PEDIDO");
        p.HABDESAB_BTEXCLUIR_PEDVENDA = flagOf(r, q, "HABDESAB_BTEXCLUIR_PEDVENDA");
        p.DESC_FORA_LISTA = flagOf(r, q, "DESC_FORA_LISTA");
        p.HAB_ALT_LSTPRC_PEDIDO = flagOf(r, q, "HAB_ALT_LSTPRC_PEDIDO");
        p.HAB_LIB_FAT_TP_MOVTO = flagOf(r, q, "HAB_LIB_FAT_TP_MOVTO");
    }
    if (p.NOME.isEmpty())
        p.NOME = currentUser().name;
    return p;
}

bool ParametrosPedido::ligado(const QString &flag)
{
    return flag.trimmed() == QLatin1String("S");
}

// ---------------------------------------------------------------- lists

void CarregaFiliaisUsuario(db::Dataset &filiais, int company, int user, const QString &habVisFil)
{
    // Codes padded to three digits ("010-…"), as every other branch list shows them.
    QString sql = text("SELECT COD_EMP, COD_DIV, "
                       "CASE WHEN COD_DIV < 10 THEN '00' WHEN COD_DIV < 100 THEN '0' ELSE '' END "
                       "|| CAST(COD_DIV AS VARCHAR(10)) || '-' || COALESCE(RAZAO_SOCIAL, '') "
                       "AS Filial FROM TDIVISAO WHERE COD_EMP = ?");
    QVariantList params{company};
    if (ParametrosPedido::ligado(habVisFil)) {
        sql += text(" AND COD_DIV IN (SELECT COD_DIV FROM TUSUARIOS_VISFILIAL "
                    "WHERE COD_EMP = ? AND COD_USER = ?)");
        params << company << user;
    }
    sql += text(" ORDER BY COD_DIV");
    filiais.Close();
    filiais.BeforeOpen = nullptr;
    reopen(filiais, sql, params);
}

void CarregaVendedores(db::Dataset &vendedores, int company, const QString &coluna,
                       bool somenteAtivos)
{
    static const QStringList columns{text("NOME"), text("COD_VEND")};
    const QString column = coluna.trimmed().toUpper();
    if (!columns.contains(column))
        throw Error(text("Ordem da lista de vendedores inválida: \"%1\".").arg(coluna));
    QString sql = text("SELECT COD_EMP, COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = :pCOD_EMP");
    if (somenteAtivos)
        sql += text(" AND ATIVO = 'S'");
    sql += text(" ORDER BY ") + column;
    if (column == text("NOME"))
        sql += db::textCollationClause(vendedores.database()->engine());
    vendedores.Close();
    vendedores.setSql(sql);
    vendedores.ParamByName(text("pCOD_EMP")).SetValue(company);
    vendedores.Open();
}

void CarregaTiposMovimento(db::Dataset &tipos, int company, const FiltrosTipoMovimento &filtros)
{
    QString sql = text("SELECT * FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND COD_TIPO_OP <> 3");
    QVariantList params{company};
    const std::pair<const char *, const QString *> conditions[] = {
        {"TIPO", &filtros.TIPO},
        {"ATIVO", &filtros.ATIVO},
        {"HAB_VENDA", &filtros.HAB_VENDA},
        {"HAB_ESTOQUE", &filtros.HAB_ESTOQUE},
        {"HAB_FINANCEIRO", &filtros.HAB_FINANCEIRO},
        {"DEVOLUCAO", &filtros.DEVOLUCAO},
        {"DESCONTO", &filtros.DESCONTO},
        {"EXIGE_LIB_FAT", &filtros.EXIGE_LIB_FAT}};
    for (const auto &[column, value] : conditions) {
        if (value->trimmed().isEmpty())
            continue;
        sql += text(" AND ") + text(column) + text(" = ?");
        params << value->trimmed();
    }
    sql += text(" ORDER BY APELIDO") + db::textCollationClause(tipos.database()->engine());
    tipos.Close();
    tipos.BeforeOpen = nullptr;
    reopen(tipos, sql, params);
}

int TipoMovimentoPadrao(db::Dataset &tipos, int padrao)
{
    if (padrao >= 1 && tipos.Active() &&
        !tipos.Lookup(text("COD_TIPO_OP"), {padrao}, text("COD_TIPO_OP")).isNull())
        return padrao;
    return 1;
}

// ---------------------------------------------------------------- life cycle

void PreparaNovoPedido(Tdm_venda &dm, EstadoPedido &estado, const ParametrosPedido &param,
                       int branch)
{
    db::Dataset &pedido = dm.tbPedido;
    const int company = db::currentCompany();
    if (!pedido.Active()) {
        // No order is read: the header opens empty for the insert.
        pedido.ParamByName(text("COD_EMP")).SetValue(company);
        pedido.ParamByName(text("COD_PED")).SetValue(-1);
        pedido.Open();
    }
    if (!dm.tbPed_item.Active())
        dm.tbPed_item.Open();
    estado.InclusaoItem = 1;
    estado.QtdItensPedido = 0;
    pedido.Insert();
    const QDate today = dm.Connection().serverDateTime().date();
    pedido.FieldByName(text("COD_EMP")).SetValue(company);
    pedido.FieldByName(text("COD_DIV")).SetValue(branch);
    pedido.FieldByName(text("COD_PED")).SetValue(0);
    pedido.FieldByName(text("COD_FORMA")).SetValue(0);
    pedido.FieldByName(text("SITUACAO")).SetValue(text("A"));
    pedido.FieldByName(text("STATUS_PED")).SetValue(text("D"));
    pedido.FieldByName(text("DATA")).SetValue(QDateTime(today, QTime(0, 0)));
    pedido.FieldByName(text("DT_ENTREGA")).SetValue(QDateTime(today, QTime(0, 0)));
    pedido.FieldByName(text("VR_PEDIDO")).SetValue(0);
    pedido.FieldByName(text("VR_DESC")).SetValue(0);
    pedido.FieldByName(text("TIPO_MOVTO"))
        .SetValue(TipoMovimentoPadrao(dm.adodtslckTipoMovVda, param.TIPO_MOVTO_PADRAO));
}

bool AbrePedidoExistente(Tdm_venda &dm, EstadoPedido &estado, ListaPedidos &lista)
{
    db::Dataset &pedido = dm.tbPedido;
    const int order = pedido.FieldByName(text("COD_PED")).AsInteger();
    const int company = pedido.FieldByName(text("COD_EMP")).AsInteger();
    estado.InclusaoItem = 0;
    if (pedido.FieldByName(text("STATUS_PED")).AsString().trimmed() != QLatin1String("C") &&
        !lista.AtualizaStatusPedido(order, text("B"))) {
        // Another workstation took the order after the list showed it.
        const auto trava = LeTravaPedido(dm.Connection(), company, order);
        QString message = trava ? MensagemPedidoTravado(*trava, order) : QString();
        if (message.isEmpty())
            message = text("O pedido %1 não pôde ser aberto para alteração.").arg(order);
        MensagemSistema(message, text("I"));
        return false;
    }
    estado.QtdItensPedido =
        dm.Connection()
            .scalar(
                text("SELECT COUNT(*) AS NUM FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"),
                {company, order})
            .toInt();
    return true;
}

QString RestauraTotalPedido(db::Dataset &pedido)
{
    db::Field &total = pedido.FieldByName(text("VR_PEDIDO"));
    const double gross = total.AsFloat() + pedido.FieldByName(text("VR_DESC")).AsFloat();
    const db::DatasetState state = pedido.State();
    if (state == db::DatasetState::Insert || state == db::DatasetState::Edit)
        total.SetValue(gross);
    return formatFloat(text("#,##0.00"), gross);
}

bool FechaPedido(Tdm_venda &dm, ListaPedidos &lista)
{
    if (lista.MarcaReabertura().trimmed() == QLatin1String("S")) {
        MensagemSistema(text("Pedido foi reaberto, necessário SALVAR ou FINALIZAR."), text("I"));
        return false;
    }
    db::Dataset &pedido = dm.tbPedido;
    if (pedido.Active() && !pedido.IsEmpty()) {
        const int order = pedido.FieldByName(text("COD_PED")).AsInteger();
        if (order > 0 &&
            pedido.FieldByName(text("STATUS_PED")).AsString().trimmed() != QLatin1String("C"))
            lista.AtualizaStatusPedido(order, text("D"));
    }
    for (db::Dataset *d : {&dm.tbVolumes2, &dm.tbLoteMed, &dm.tbPed_item, &dm.tbPedido}) {
        if (!d->Active())
            continue;
        if (d->State() == db::DatasetState::Edit || d->State() == db::DatasetState::Insert)
            d->Cancel();
        if (d->CachedUpdates() && d->UpdatesPending())
            d->CancelUpdates();
    }
    lista.PedidoFechado();
    return true;
}

// ---------------------------------------------------------------- addresses and freight

ResultadoEnderecos CarregaEnderecosCliente(db::Dataset &pedido, db::Dataset &enderecos)
{
    ResultadoEnderecos r;
    const int customer = pedido.FieldByName(text("COD_CLI")).AsInteger();
    if (customer == 0)
        return r;
    if (pedido.FieldByName(text("FLAG_EC")).AsString().trimmed() == QLatin1String("S")) {
        r.comboHabilitado = false;
        return r;
    }
    const QString order = pedido.FieldByName(text("COD_PED")).AsString();
    try {
        reopen(enderecos,
               text("SELECT CLI.COD_EMP, CLI.COD_CLI, CLI.COD_ENDERECO, CLI.APELIDO, CLI.ENDERECO, "
                    "CLI.NUMERO, CLI.COMPLEMENTO, CLI.BAIRRO, CLI.COD_CID AS COD_CIDADE, "
                    "CID.DESCRICAO AS CIDADE, CLI.CEP, CLI.UF, CLI.TIPO, CLI.PADRAO "
                    "FROM TCLIENTES_ENDERECOS CLI "
                    "INNER JOIN TCIDADES CID ON (CID.COD_EMP = CLI.COD_EMP "
                    "AND CID.COD_CID = CLI.COD_CID) "
                    "WHERE CLI.COD_EMP = ? AND CLI.COD_CLI = ? AND CLI.TIPO = 'E' "
                    "AND CLI.ATIVO = 'S' "
                    "ORDER BY CASE WHEN CLI.PADRAO = 'S' THEN 0 ELSE 1 END, CLI.COD_ENDERECO"),
               {pedido.FieldByName(text("COD_EMP")).AsInteger(), customer});
    } catch (const std::exception &e) {
        RegistraErroPedido(text("ERRO ao carregar endereços do cliente (código do cliente: %1)!\n"
                                "Msg.Original: %2")
                               .arg(customer)
                               .arg(errorMessage(e)),
                           order);
        r.ok = false;
        return r;
    }
    if (enderecos.IsEmpty()) {
        RegistraErroPedido(text("ATENÇÃO! Não foi possível localizar os endereços do cliente "
                                "(código do cliente: %1)!")
                               .arg(customer),
                           order);
        r.ok = false;
        return r;
    }
    db::Field &address = pedido.FieldByName(text("COD_ENDERECO"));
    const db::DatasetState state = pedido.State();
    if (address.AsInteger() <= 0 &&
        (state == db::DatasetState::Insert || state == db::DatasetState::Edit)) {
        enderecos.First();
        address.SetValue(enderecos.FieldByName(text("COD_ENDERECO")).Value());
    }
    return r;
}

FreteUF AtualizaFreteUF(db::Database &db, db::Dataset &pedido, db::Dataset &enderecos,
                        const QString &bloqCalculoFrete)
{
    FreteUF f;
    if (enderecos.Active() && !enderecos.IsEmpty()) {
        const QVariant address = pedido.FieldByName(text("COD_ENDERECO")).Value();
        if (!address.isNull())
            enderecos.Locate(text("COD_ENDERECO"), address);
        f.valor = RetornaFreteUF(db, enderecos.FieldByName(text("UF")).AsString());
    }
    const db::DatasetState state = pedido.State();
    const bool editing = state == db::DatasetState::Insert || state == db::DatasetState::Edit;
    const auto changed = [&](const char *name) {
        const db::Field &field = pedido.FieldByName(text(name));
        return field.Value().toInt() != field.OldValue().toInt() ||
               field.OldValue().isNull() != field.Value().isNull();
    };
    f.visivel = f.valor > 0;
    if (editing) {
        db::Field &kind = pedido.FieldByName(text("TIPO_CALC_FRETE"));
        if (!f.visivel)
            kind.SetValue(0);
        else if (changed("COD_ENDERECO") || changed("COD_CLI"))
            kind.SetValue(1);
    }
    f.habilitado = !ParametrosPedido::ligado(bloqCalculoFrete);
    return f;
}

// ---------------------------------------------------------------- batch

QString LoteDigitacaoPedido::caption() const
{
    return text("Lote Digitação - Nº ") + QString::number(COD_LOTE);
}

std::optional<LoteDigitacaoPedido> CarregaLoteDigitacao(db::Database &db, db::Dataset &pedido,
                                                        ListaPedidos &lista)
{
    const int company = pedido.FieldByName(text("COD_EMP")).AsInteger();
    int batch = pedido.FieldByName(text("COD_LOTE")).AsInteger();
    const std::optional<int> current = lista.LoteDigitacaoAtual();
    const bool inserting = pedido.State() == db::DatasetState::Insert;
    if (current && *current > 0) {
        lista.ConsultaLoteDigitacao();
        batch = *current;
    }
    if (batch <= 0)
        return std::nullopt;
    QSqlQuery q =
        db.exec(text("SELECT LGITN.ITNDES, LGVEI.MODELO, VDLOT.ULT_SEQ FROM VD_LOTE_CADPED VDLOT "
                     "LEFT JOIN LG_ITINERARIO LGITN ON (LGITN.COD_EMP = VDLOT.COD_EMP "
                     "AND LGITN.ITNCOD = VDLOT.ITN_COD) "
                     "LEFT JOIN LG_VEICULO LGVEI ON (LGVEI.COD_EMP = VDLOT.COD_EMP "
                     "AND LGVEI.COD_VEI = VDLOT.COD_VEI) "
                     "WHERE VDLOT.COD_EMP = ? AND VDLOT.COD_LOTE = ?"),
                {company, batch});
    if (!q.next())
        return std::nullopt;
    LoteDigitacaoPedido lote;
    lote.COD_LOTE = batch;
    lote.ITNDES = q.value(0).toString().trimmed();
    lote.MODELO = q.value(1).toString().trimmed();
    if (current && *current > 0 && inserting) {
        pedido.FieldByName(text("COD_LOTE")).SetValue(batch);
        pedido.FieldByName(text("SEQ_ENTREGA")).SetValue(q.value(2).toInt() + 1);
    }
    return lote;
}

// ---------------------------------------------------------------- failure file

QString RegistraErroPedido(const QString &mensagem, const QString &pedido)
{
    const db::TRyApplicationContextUserData user = currentUser();
    const QString folder = homePath(text("Logs_Vendas_PedidoVenda"));
    const QDateTime now = QDateTime::currentDateTime();
    const QString order = pedido.trimmed().isEmpty() ? text("0") : pedido.trimmed();
    const QString path = QDir(folder).filePath(
        text("Log_%1_%2.txt").arg(order, now.toString(text("dd_MM_yy_HH_mm_ss"))));
    QByteArray content = QByteArray(108, '*') + '\n';
    for (const QString &line :
         {text("*** USUARIO  : ") + user.name, text("*** ESTACAO  : ") + NomeComputador(),
          text("*** PEDIDO   : ") + order,
          text("*** DATA     : ") + now.toString(text("dd/MM/yyyy HH:mm:ss")),
          text("*** MENSAGEM : ") + mensagem})
        content += line.toUtf8() + '\n';
    bool written = false;
    if (QDir().mkpath(folder)) {
        QSaveFile file(path);
        written = file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
                  file.commit();
    }
    MensagemSistema(mensagem, text("E"));
    MensagemSistema(text("Sua ação não foi executada. Tente novamente ... !\n"
                         "O pedido não foi salvo ou finalizado !\n") +
                        (written ? text("Um arquivo com a mensagem foi salvo no disco !")
                                 : text("Não foi possível gravar o arquivo com a mensagem em ") +
                                       folder + text(" !")),
                    text("E"));
    return written ? path : QString();
}

} // namespace tarvo::sales
