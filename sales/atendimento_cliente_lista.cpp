#include "sales/atendimento_cliente_lista.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/fixed_width.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/db/server_clock.h"
#include "sales/validacao_credito.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

// One description: the first row's first column, empty without a row.
QString primeiro(db::Database &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = db.exec(sql, values);
    return q.next() ? texto(q.value(0)) : QString();
}

} // namespace

std::optional<ClienteAtendimento> CarregaClienteAtendimento(db::Database &db, int company,
                                                            int codVendUsuario, int customer)
{
    QString sql = u"SELECT COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL, PESSOA_FJ, CNPJ, BAIRRO,"
                  " TELEFONES, VENDEDOR, CPG, CIDADE, ITNCOD FROM TCLIENTES"
                  " WHERE COD_EMP = ? AND COD_CLI = ?"_s;
    QVariantList values{company, customer};
    if (codVendUsuario != 0) {
        sql += u" AND ? IN (VENDEDOR, VENDEDOR2, VENDEDOR3)"_s;
        values << codVendUsuario;
    }
    QSqlQuery q = db.exec(sql, values);
    if (!q.next())
        return std::nullopt;
    ClienteAtendimento c;
    c.COD_CLI = q.value(0).toInt();
    c.NOME_FANTASIA = texto(q.value(1));
    c.RAZAO_SOCIAL = texto(q.value(2));
    c.PESSOA_FJ = texto(q.value(3));
    c.CNPJ = texto(q.value(4));
    c.BAIRRO = texto(q.value(5));
    c.TELEFONES = texto(q.value(6));
    c.VENDEDOR = q.value(7).toInt();
    c.CPG = q.value(8).toInt();
    c.CIDADE = q.value(9).toInt();
    c.ITNCOD = q.value(10).toInt();
    return c;
}

QString ConsultaDescricaoCliente(db::Database &db, int company, const ClienteAtendimento &cliente,
                                 DescricaoCliente kind)
{
    switch (kind) {
    case DescricaoCliente::Vendedor:
        return app::NomeVendedor(db, company, cliente.VENDEDOR).value_or(QString()).trimmed();
    case DescricaoCliente::Contato: {
        QSqlQuery q = db.exec(u"SELECT SITE AS NOME FROM TCLIENTES WHERE COD_EMP = ? AND"
                              " COD_CLI = ? UNION ALL SELECT NOME FROM"
                              " TCLIENTES_CONTATOS_ADICIONAIS WHERE COD_EMP = ? AND COD_CLI = ?"
                              " AND COMERCIAL = 'S'"_s,
                              {company, cliente.COD_CLI, company, cliente.COD_CLI});
        QStringList nomes;
        while (q.next()) {
            const QString nome = texto(q.value(0));
            if (!nome.isEmpty() && !nomes.contains(nome))
                nomes << nome;
        }
        return nomes.join(u',');
    }
    case DescricaoCliente::CondPagto:
        return primeiro(db, u"SELECT DESCRICAO FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?"_s,
                        {company, cliente.CPG});
    case DescricaoCliente::Cidade: {
        QSqlQuery q = db.exec(
            u"SELECT DESCRICAO, UF FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"_s,
            {company, cliente.CIDADE});
        return q.next() ? texto(q.value(0)) + u" - "_s + texto(q.value(1)) : QString();
    }
    case DescricaoCliente::Itinerario:
        return primeiro(db,
                        u"SELECT ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ? AND ITNCOD = ?"_s,
                        {company, cliente.ITNCOD});
    case DescricaoCliente::RegraCredito:
        return ValidaCredito(db, company, cliente.COD_CLI, 0).aprovado
                   ? u"N"_s
                   : u"S"_s;
    }
    return {};
}

QString LegendaDocumento(const QString &pessoaFJ)
{
    return pessoaFJ.trimmed() == u"F"_s ? u"CPF:"_s : u"CNPJ:"_s;
}

RotuloRegraCredito RotuloRegraCreditoDe(const QString &bloqRegraCredito)
{
    if (bloqRegraCredito.trimmed() == u"S"_s)
        return {u"Cliente Bloqueado pela Regra de Crédito"_s, true};
    return {u"Cliente Liberado pela Regra de Crédito"_s, false};
}

QString TextoModeloPost()
{
    return u"Insira aqui um novo post sobre o cliente"_s;
}

bool PostSemTexto(const QString &text)
{
    return text.trimmed().isEmpty() || text == TextoModeloPost();
}

PostGravado InserePostCliente(db::Database &db, int company, int customer, int user,
                              const QString &userName, const QString &msg)
{
    PostGravado post;
    // Reserved per company: a post of another workstation at the same moment gets the next one.
    post.COD_MSG =
        app::ProximoCodigoEmpresa(db, u"COD_MSG"_s, u"TCLIENTES_RELACIONAMENTO"_s, company);
    post.DATAHORA = db::DataHoraServidor(db);
    db.exec(u"INSERT INTO TCLIENTES_RELACIONAMENTO (COD_EMP, COD_CLI, COD_MSG, MSG, SISTEMA,"
            " USUARIO, DATAHORA) VALUES (?, ?, ?, ?, 1, ?, ?)"_s,
            {company, customer, post.COD_MSG, msg, user, post.DATAHORA});
    post.cabecalho = u"Criado por "_s + userName.trimmed() + u" em "_s +
                     post.DATAHORA.toString(u"dd/MM/yyyy HH:mm"_s);
    return post;
}

QString HistoricoComNovoPost(const QString &history, const PostGravado &post, const QString &msg)
{
    const QString novo = post.cabecalho + u'\n' + msg;
    return history.isEmpty() ? novo : novo + u'\n' + history;
}

QStringList MotivosNaoVenda(db::Database &db, int company, bool todos)
{
    QStringList itens;
    if (todos)
        itens << u"000-TODOS"_s;
    QSqlQuery q = db.exec(u"SELECT COD_MOT, DESCRICAO FROM VD_MOTIVONVENDA WHERE COD_EMP = ?"
                          " ORDER BY COD_MOT"_s,
                          {company});
    while (q.next())
        itens << CompletaEspacos(q.value(0).toString().trimmed(), 3, u"D"_s) + u"- "_s +
                     texto(q.value(1));
    return itens;
}

QString CodigoDoItem(const QString &item)
{
    const qsizetype hifen = item.indexOf(u'-');
    return (hifen < 0 ? item : item.left(hifen)).trimmed();
}

void AbreNaoVendaCliente(db::Dataset &dataset, int company, int customer)
{
    dataset.Close();
    dataset.setSql(u"SELECT N.COD_EMP, N.COD_DIV, N.COD_MOTNVENDA_INT, N.COD_CLI, N.COD_VEND,"
                   " N.ID_PDA, N.COD_MOTNVENDA_PDA, N.COD_MOTIVO, N.DATA_NVENDA, N.S_HORACAD,"
                   " N.S_DATA_NVENDA, N.OBS, M.DESCRICAO AS MOTIVO FROM PV_NAOVENDA N"
                   " LEFT JOIN VD_MOTIVONVENDA M ON (M.COD_EMP = N.COD_EMP AND"
                   " M.COD_MOT = N.COD_MOTIVO)"
                   " WHERE N.COD_EMP = :COD_EMP AND N.COD_CLI = :COD_CLI"
                   " ORDER BY N.DATA_NVENDA DESC, N.S_HORACAD DESC"_s);
    dataset.ParamByName(u"COD_EMP"_s).SetValue(company);
    dataset.ParamByName(u"COD_CLI"_s).SetValue(customer);
    dataset.Open();
}

void InsereNaoVenda(db::Database &db, int company, int branch, int customer, int salesperson,
                    int reason, const QString &obs)
{
    const QDateTime agora = db::DataHoraServidor(db);
    SP_PDA_INT_NAO_VENDA(db, {.PCOD_EMP = company,
                              .PCOD_DIV = branch,
                              .PCOD_CLI = customer,
                              .PCOD_VEND = salesperson,
                              .PID_PDA = u"0"_s,
                              .PCOD_MOTNVENDA_PDA = 0,
                              .PCOD_MOTIVO = reason,
                              .PDATA_NVENDA = QDateTime(agora.date(), QTime(0, 0)),
                              .PS_HORACAD = agora.toString(u"HH:mm"_s),
                              .POBS = obs.trimmed(),
                              .PS_DATA_NVENDA = agora.toString(u"yyyy/MM/dd"_s)});
}

void AbrePedidosCliente(db::Dataset &dataset, int company, int customer, int codVendUsuario)
{
    dataset.Close();
    dataset.setSql(
        u"SELECT PED.COD_PED, PED.DATA, PED.DT_ENTREGA, PED.VR_PEDIDO, MOV.APELIDO AS APELIDO_TIPO_MOVTO,"
        " PED.SITUACAO, CASE PED.SITUACAO WHEN 'F' THEN 'FINALIZADO' WHEN 'A' THEN 'ABERTO'"
        " WHEN 'S' THEN 'EM SEPARAÇÃO' WHEN 'P' THEN 'EM PROCESSO' WHEN 'C' THEN 'CANCELADO'"
        " END AS SIT_PED FROM PV_PEDIDO PED INNER JOIN VD_TIPOMOVTO MOV ON"
        " (MOV.COD_EMP = PED.COD_EMP AND MOV.COD_TIPO_OP = PED.TIPO_MOVTO)"
        " WHERE PED.COD_EMP = :pCOD_EMP AND PED.COD_CLI = :pCOD_CLI"
        " AND PED.SITUACAO IN ('A', 'S', 'P', 'F', 'C') AND PED.DATA >= :pDESDE"_s +
        (codVendUsuario != 0 ? u" AND PED.COD_VEND = :pCOD_VEND"_s : QString()) +
        u" ORDER BY PED.COD_EMP DESC, PED.COD_PED DESC"_s);
    dataset.ParamByName(u"pCOD_EMP"_s).SetValue(company);
    dataset.ParamByName(u"pCOD_CLI"_s).SetValue(customer);
    if (codVendUsuario != 0)
        dataset.ParamByName(u"pCOD_VEND"_s).SetValue(codVendUsuario);
    dataset.ParamByName(u"pDESDE"_s).SetValue(db::DataHoraServidor(*dataset.database()).addYears(-1));
    dataset.Open();
}

QString ApelidoRascunhoAfv()
{
    return u"PED RASCUNHO AFV"_s;
}

bool RascunhoExecutavel(const QString &tipoMovto, const QString &situacao)
{
    return tipoMovto == ApelidoRascunhoAfv() && situacao.trimmed() == u"A"_s;
}

bool PedidoTemKit(db::Database &db, int company, int order)
{
    return db.scalar(u"SELECT COUNT(*) FROM PV_PED_KIT WHERE COD_EMP = ? AND COD_PED = ?"_s,
                     {company, order})
               .toInt() > 0;
}

void SP_PDA_INT_NAO_VENDA(db::Database &db, const SP_PDA_INT_NAO_VENDA_Args &args)
{
    db::Transaction tx(db);
    const int empresa = args.PCOD_EMP;
    const int codigo = app::ProximoCodigoEmpresa(db, u"COD_MOTNVENDA_INT"_s, u"PV_NAOVENDA"_s,
                                                 empresa);
    const QDate dia = QDate::fromString(args.PS_DATA_NVENDA, u"yyyy/MM/dd"_s);
    db.exec(u"INSERT INTO PV_NAOVENDA (COD_EMP, COD_MOTNVENDA_INT, COD_DIV, COD_CLI, COD_VEND,"
            " ID_PDA, COD_MOTNVENDA_PDA, COD_MOTIVO, DATA_NVENDA, S_HORACAD, OBS, S_DATA_NVENDA)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {empresa, codigo, args.PCOD_DIV, args.PCOD_CLI, args.PCOD_VEND, args.PID_PDA,
             args.PCOD_MOTNVENDA_PDA, args.PCOD_MOTIVO,
             QDateTime(args.PDATA_NVENDA.date(), QTime(0, 0)), args.PS_HORACAD, args.POBS,
             dia.isValid() ? QVariant(QDateTime(dia, QTime(0, 0))) : QVariant()});
    tx.commit();
}

} // namespace tarvo::sales
