#include "invoicing/aliq_estado_register.h"

#include "framework/core/errors.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QVariant ouZero(const std::optional<double> &v)
{
    return v ? *v : 0.0;
}

std::optional<double> opcional(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

} // namespace

QString ValidaAliquotaEstado(const AliquotaEstado &aliquota)
{
    if (aliquota.estado.trimmed().isEmpty())
        return u"Estado deve ser preenchido(a) !"_s;
    if (!aliquota.aliqIcms)
        return u"Aliq. ICMS deve ser preenchido(a) !"_s;
    return {};
}

void ExcluiAliquotaEstado(db::Database &db, int company, const QString &estado)
{
    db.exec(u"DELETE FROM NF_ALIQ WHERE COD_EMP = ? AND ESTADO = ?"_s,
            {company, estado.trimmed()});
}

void GravaAliquotaEstado(db::Database &db, int company, const AliquotaEstado &aliquota)
{
    const QString recusa = ValidaAliquotaEstado(aliquota);
    if (!recusa.isEmpty())
        throw Error(recusa);
    const QString estado = aliquota.estado.trimmed().toUpper();
    db::Transaction tx(db);
    try {
        const QVariantList chave{company, estado};
        if (db.exec(u"UPDATE NF_ALIQ SET ALIQ_ICMS = ?, SIT_TRIB = '00' WHERE COD_EMP = ?"
                    " AND ESTADO = ?"_s,
                    {*aliquota.aliqIcms, company, estado})
                .numRowsAffected() == 0)
            db.exec(u"INSERT INTO NF_ALIQ (COD_EMP, ESTADO, ALIQ_ICMS, SIT_TRIB)"
                    " VALUES (?, ?, ?, '00')"_s,
                    {company, estado, *aliquota.aliqIcms});
    } catch (const std::exception &e) {
        throw Error(u"Erro ao armazenar dados sobre alíquota por estado! Msg.Original: "_s +
                    QString::fromUtf8(e.what()));
    }
    try {
        db.exec(u"DELETE FROM NF_ALIQ_INTERESTADUAL WHERE COD_EMP = ? AND ESTADO = ?"_s,
                {company, estado});
        for (const AliquotaInterestadual &r : aliquota.interestaduais)
            db.exec(u"INSERT INTO NF_ALIQ_INTERESTADUAL (COD_EMP, COD_DIV, ESTADO,"
                    " ALIQ_ICMS_INTERNA, ALIQ_ICMS_INTERESTADUAL, ALIQ_FCP)"
                    " VALUES (?, ?, ?, ?, ?, ?)"_s,
                    {company, r.filial, estado, ouZero(r.interna), ouZero(r.interestadual),
                     ouZero(r.fcp)});
    } catch (const std::exception &e) {
        throw Error(u"Erro ao armazenar dados sobre Alíquota Interestadual! Msg.Original: "_s +
                    QString::fromUtf8(e.what()));
    }
    tx.commit();
}

QList<AliquotaInterestadual> LeAliquotasInterestaduais(db::Database &db, int company,
                                                        const QString &estado)
{
    QString sql = u"SELECT COD_DIV, ALIQ_ICMS_INTERNA, ALIQ_ICMS_INTERESTADUAL, ALIQ_FCP"
                  " FROM NF_ALIQ_INTERESTADUAL WHERE COD_EMP = ?"_s;
    QVariantList params{company};
    if (!estado.trimmed().isEmpty()) {
        sql += u" AND ESTADO = ?"_s;
        params << estado.trimmed().toUpper();
    }
    sql += u" ORDER BY ESTADO, COD_DIV"_s;
    QSqlQuery q = db.exec(sql, params);
    QList<AliquotaInterestadual> linhas;
    while (q.next())
        linhas.append({q.value(0).toInt(), opcional(q.value(1)), opcional(q.value(2)),
                       opcional(q.value(3))});
    return linhas;
}

ConsultaRegistro PesquisaAliquotasEstado(int company, OpcaoPesquisaAliq opcao,
                                         const QString &texto, bool semelhanca, bool todos)
{
    ConsultaRegistro c{u"SELECT * FROM NF_ALIQ WHERE COD_EMP = ?"_s, {company}};
    const QString t = texto.trimmed();
    if (!todos && !t.isEmpty()) {
        if (opcao == OpcaoPesquisaAliq::Estado) {
            if (semelhanca) {
                c.sql += u" AND UPPER(ESTADO)"_s + db::likeOperator();
                c.params << db::likeContains(t.toUpper());
            } else {
                c.sql += u" AND ESTADO = ?"_s;
                c.params << t.toUpper();
            }
        } else {
            // A rate is a number: the typed text is read as one and compared as one.
            const std::optional<double> v = ValorDigitado(t);
            if (v) {
                c.sql += u" AND ALIQ_ICMS = ?"_s;
                c.params << *v;
            } else {
                c.sql += u" AND 1 = 0"_s;
            }
        }
    }
    c.sql += opcao == OpcaoPesquisaAliq::Estado ? u" ORDER BY ESTADO"_s : u" ORDER BY ALIQ_ICMS"_s;
    return c;
}

} // namespace tarvo::invoicing
