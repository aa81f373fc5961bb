#include "receivables/limite_credito.h"

#include "framework/app/rights.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "receivables/relatorios_comum.h"

#include <QSqlQuery>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// The credit data of the customer register (system "Principal", menu 5, item 5).
constexpr int kMenuCliente = 5;
constexpr int kItemCreditoCliente = 5;

QString textoEntreApostrofos(const QVariant &v)
{
    const QString t = v.toString().trimmed();
    const db::ListParameter l = db::parseListParameter(t, db::ListKind::Texts);
    return l.values.isEmpty() ? QString() : l.values.first().toString();
}

} // namespace

// Selection rule of SP_ERP_PESQCLI_CONTROLECREDITO: the company's customers whose seller,
// payment condition, city, main route and classification are in the lists (unless a list
// holds the all-item 0), of the state unless 'XX', network and activity unless 0, person kind
// and situation unless 'T'; limit value 0: only customers without one (empty or zero); date 0:
// only without a validity date, 1: the validity date within the period; by code.
db::RowSet SP_ERP_PESQCLI_CONTROLECREDITO(db::Database &db,
                                          const SP_ERP_PESQCLI_CONTROLECREDITO_Args &args)
{
    QString sql = u"SELECT COD_CLI, RAZAO_SOCIAL, VENDEDOR, CLIVLRLIMCRD, CLIDATVLDLIMCRD"
                  " FROM TCLIENTES WHERE COD_EMP = ?"_s;
    QVariantList params{args.PCOD_EMP};
    const QList<std::pair<QString, const char *>> listas = {
        {args.PCOD_VEND, "VENDEDOR"},
        {args.PCOD_CODPAGTO, "CPG"},
        {args.PCOD_CIDADE, "CIDADE"},
        {args.PCOD_ITINERARIO, "ITNCOD"}};
    for (const auto &[param, coluna] : listas) {
        const db::ListParameter l = db::parseListParameter(param, db::ListKind::Integers);
        if (!l.isEmpty() && !l.holdsAll()) {
            sql += u" AND "_s + QLatin1String(coluna) + u" IN "_s + l.sql;
            params += l.values;
        }
    }
    const db::ListParameter classes = db::parseListParameter(
        args.PCLASSIFICACAO, db::ListKind::Texts);
    if (!classes.isEmpty() && !classes.holdsAll()) {
        sql += u" AND COD_CLASS IN "_s + classes.sql;
        params += classes.values;
    }
    const QString uf = textoEntreApostrofos(args.PESTADO);
    if (!uf.isEmpty() && uf != u"XX"_s) {
        sql += u" AND UF = ?"_s;
        params << uf;
    }
    if (const int rede = args.PCOD_REDE) {
        sql += u" AND REDE = ?"_s;
        params << rede;
    }
    if (const int atividade = args.PATIVIDADE) {
        sql += u" AND ATIVIDADE = ?"_s;
        params << atividade;
    }
    const QString pessoa = textoEntreApostrofos(args.PTIPO_PESSOA);
    if (pessoa == u"F"_s || pessoa == u"J"_s) {
        sql += u" AND PESSOA_FJ = ?"_s;
        params << pessoa;
    }
    const QString situacao = textoEntreApostrofos(args.PSITUACAO_CLI);
    if (situacao == u"S"_s || situacao == u"N"_s) {
        sql += u" AND COALESCE(ATIVO, 'S') = ?"_s;
        params << situacao;
    }
    if (args.PVALIDACAO_VALORCR == 0)
        sql += u" AND (CLIVLRLIMCRD IS NULL OR CLIVLRLIMCRD = 0)"_s;
    const int data = args.PVALIDACAO_DATA;
    if (data == 0) {
        sql += u" AND CLIDATVLDLIMCRD IS NULL"_s;
    } else if (data == 1) {
        sql += u" AND CLIDATVLDLIMCRD >= ? AND CLIDATVLDLIMCRD <= ?"_s;
        params << args.PDT_INI << args.PDT_FIM;
    }
    sql += u" ORDER BY COD_CLI"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}


void exigeDireitoLimiteCredito(db::Database &db, int company, int user)
{
    app::exigeDireito(db, company, user, u"Principal"_s, kMenuCliente, kItemCreditoCliente,
                      app::Direito::Alterar);
}

std::optional<double> LeValorLimite(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const qsizetype sep = std::max(t.lastIndexOf(u','), t.lastIndexOf(u'.'));
    QString inteiro = sep < 0 ? t : t.left(sep);
    const QString decimais = sep < 0 ? QString() : t.mid(sep + 1);
    inteiro.remove(u'.').remove(u',');
    bool ok = false;
    const double v = (inteiro.isEmpty() ? u"0"_s : inteiro)
                         .append(u'.')
                         .append(decimais.isEmpty() ? u"0"_s : decimais)
                         .toDouble(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return ArredondaValor(v, 2);
}

db::RowSet AtualizaLimiteCredito(db::Database &db, int company, int user,
                                 const db::RowSet &clientes, const AtualizacaoLimite &novo,
                                 const std::function<void(int)> &antesDoCliente)
{
    exigeDireitoLimiteCredito(db, company, user);
    db::Transaction tx(db);
    db::RowSet antigos;
    for (qsizetype i = 0; i < clientes.size(); ++i) {
        const int cliente = clientes.value(i, u"COD_CLI"_s).toInt();
        if (antesDoCliente)
            antesDoCliente(cliente);
        // The old values of the listing are those this write replaces. The customer by its
        // key, the company as an expression (here and in the write): never analysed, the
        // sellers' index led by the company looked as cheap and read all its customers.
        QSqlQuery atual = db::lockRows(db,
                                       u"SELECT COD_CLI, RAZAO_SOCIAL, CLIVLRLIMCRD,"
                                       " CLIDATVLDLIMCRD FROM TCLIENTES WHERE "_s +
                                           db::customerByKey(db),
                                       {company, cliente});
        db::RowSet linha = db::RowSet::fromQuery(atual);
        if (antigos.columns.isEmpty())
            antigos.columns = linha.columns;
        antigos.rows += linha.rows;
        QString sets;
        QVariantList params;
        if (novo.escolha == 0 || novo.escolha == 2) {
            sets = u"CLIDATVLDLIMCRD = ?"_s;
            params << novo.data;
        }
        if (novo.escolha == 1 || novo.escolha == 2) {
            sets += (sets.isEmpty() ? QString() : u", "_s) + u"CLIVLRLIMCRD = ?"_s;
            params << novo.valor;
        }
        params << company << cliente;
        db.exec(u"UPDATE TCLIENTES SET "_s + sets + u" WHERE "_s + db::customerByKey(db),
                params);
    }
    tx.commit();
    return antigos;
}

} // namespace tarvo::receivables
