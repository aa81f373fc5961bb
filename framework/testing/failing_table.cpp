#include "framework/testing/failing_table.h"

#include "framework/core/errors.h"

#include <QRegularExpression>

#include <atomic>

namespace tarvo::testing {

using namespace Qt::StringLiterals;

namespace {

QString literal(QString text)
{
    return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace

FalhaAoGravar::FalhaAoGravar(db::Database &db, const QString &tabela, const QString &mensagem,
                             int operacoes, const QString &condicao)
    : db_(db), tabela_(tabela)
{
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!nome.match(tabela).hasMatch())
        throw Error(QStringLiteral("Tabela inválida: %1").arg(tabela));
    static std::atomic<int> serie{0};
    const QString base = QStringLiteral("TST_FALHA_%1_%2").arg(tabela).arg(++serie);
    const struct {
        int bit;
        const char *evento;
    } eventos[] = {{Insere, "INSERT"}, {Altera, "UPDATE"}, {Exclui, "DELETE"}};
    const bool postgres = db.engine() == db::Engine::Postgres;
    if (postgres) {
        funcao_ = base.toLower();
        db.exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $f$ BEGIN RAISE EXCEPTION "
                               "%2; END $f$ LANGUAGE plpgsql")
                    .arg(funcao_, literal(mensagem)));
    }
    for (const auto &e : eventos) {
        if (!(operacoes & e.bit))
            continue;
        const QString gatilho = base + u'_' + QLatin1String(e.evento);
        if (postgres)
            db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4 EXECUTE "
                                   "FUNCTION %5()")
                        .arg(gatilho, QLatin1String(e.evento), tabela,
                             condicao.isEmpty() ? QString() : u"WHEN ("_s + condicao + u')',
                             funcao_));
        else
            db.exec(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE %2 ON main.%3 %4 BEGIN SELECT "
                                   "RAISE(ABORT, %5); END")
                        .arg(gatilho, QLatin1String(e.evento), tabela,
                             condicao.isEmpty() ? QString() : u"WHEN "_s + condicao,
                             literal(mensagem)));
        gatilhos_ << gatilho;
    }
}

void FalhaAoGravar::encerra()
{
    const bool postgres = db_.engine() == db::Engine::Postgres;
    for (const QString &gatilho : std::as_const(gatilhos_))
        db_.exec(postgres ? QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(gatilho, tabela_)
                          : QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(gatilho));
    gatilhos_.clear();
    if (!funcao_.isEmpty())
        db_.exec(QStringLiteral("DROP FUNCTION IF EXISTS %1()").arg(funcao_));
    funcao_.clear();
}

FalhaAoGravar::~FalhaAoGravar()
{
    try {
        encerra();
    } catch (...) {
        // A test that left its transaction aborted already reports its own failure.
    }
}

} // namespace tarvo::testing
