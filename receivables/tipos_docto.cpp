#include "receivables/tipos_docto.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

QString normaliza(const QString &texto)
{
    return texto.trimmed().toUpper();
}

RecusaTipoDocto camposPreenchidos(const TipoDocto &tipo)
{
    if (normaliza(tipo.codigo).isEmpty())
        return {u"Informe o Tipo!"_s, CampoTipoDocto::Tipo};
    if (normaliza(tipo.descricao).isEmpty())
        return {u"Informe a Descrição!"_s, CampoTipoDocto::Descricao};
    return {};
}

} // namespace

bool TipoJaCadastrado(db::Database &db, int company, const QString &codigo)
{
    return db.scalar(u"SELECT COUNT(*) FROM CR_TIPODOCTO WHERE COD_EMP = ? AND COD_TIP = ?"_s,
                     {company, normaliza(codigo)})
               .toInt() > 0;
}

RecusaTipoDocto ValidaTipoDocto(db::Database &db, int company, const TipoDocto &tipo, bool novo)
{
    if (novo && !normaliza(tipo.codigo).isEmpty() && TipoJaCadastrado(db, company, tipo.codigo))
        return {u"Tipo já Cadastrado!"_s, CampoTipoDocto::Tipo};
    return camposPreenchidos(tipo);
}

RecusaTipoDocto GravaTipoDocto(db::Database &db, int company, const TipoDocto &tipo, bool novo,
                               const QString &codigoAnterior)
{
    db::Transaction tx(db);
    // Two workstations adding the same code: the second finds the first's row.
    db::lockCounter(db, u"CR_TIPODOCTO.COD_TIP"_s, QString::number(company));
    if (const RecusaTipoDocto recusa = ValidaTipoDocto(db, company, tipo, novo))
        return recusa;
    const QString destaca = tipo.destacaIntegracaoContabil ? u"S"_s : u"N"_s;
    if (novo)
        db.exec(u"INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO, DESTACA_INTEGRACAO_CONT)"
                " VALUES (?, ?, ?, ?)"_s,
                {company, normaliza(tipo.codigo), normaliza(tipo.descricao), destaca});
    else
        // The code is the key titles and instalments name: an edit keeps it, so no title is
        // left naming a type that no longer exists.
        db.exec(u"UPDATE CR_TIPODOCTO SET DESCRICAO = ?, DESTACA_INTEGRACAO_CONT = ?"
                " WHERE COD_EMP = ? AND COD_TIP = ?"_s,
                {normaliza(tipo.descricao), destaca, company,
                 normaliza(codigoAnterior.isEmpty() ? tipo.codigo : codigoAnterior)});
    tx.commit();
    return {};
}

QString VerificaExclusaoTipoDocto(db::Database &db, int company, const QString &codigo)
{
    const QString tipo = normaliza(codigo);
    if (tipo == QStringView(TipoDoctoBoletoTeste))
        return u"Tipo de documento reservado para emissão de boletos teste, impossível excluir!"_s;
    // Each table that names a document type, by the column that does.
    static const std::pair<const char *, const char *> usos[] = {
        {"CR_PARCELAS", "TIPO"},
        {"CR_RECEBIMENTO_PARCELAS", "TIPO"},
        {"CR_ROMANEIO_ITENS", "TIPO_DOCTO"},
        {"CR_TITULO", "TIPO"},
        {"CX_PARAMLANCTO", "TIPO_DOCTO"},
        {"LG_ROMANEIO_ITENS", "TIPO_DOCTO"}};
    for (const auto &[tabela, coluna] : usos) {
        const QString sql = u"SELECT 1 FROM %1 WHERE COD_EMP = ? AND %2 = ? LIMIT 1"_s.arg(
            QLatin1String(tabela), QLatin1String(coluna));
        if (db.scalar(sql, {company, tipo}).isValid())
            return u"Exclusão não permitida! Registro já utilizado!"_s;
    }
    return {};
}

void ExcluiTipoDocto(db::Database &db, int company, const QString &codigo)
{
    db::Transaction tx(db);
    db::lockCounter(db, u"CR_TIPODOCTO.COD_TIP"_s, QString::number(company));
    if (const QString recusa = VerificaExclusaoTipoDocto(db, company, codigo); !recusa.isEmpty())
        throw Error(recusa);
    db.exec(u"DELETE FROM CR_TIPODOCTO WHERE COD_EMP = ? AND COD_TIP = ?"_s,
            {company, normaliza(codigo)});
    tx.commit();
}

} // namespace tarvo::receivables
