/*
 * Stores, edits, deletes and searches the four levels of a company's stock classification:
 * department, section, category/location and subcategory. One Nivel entry per level gives the
 * table, the columns and the number of parents, and the SQL is built from it. SalvaRegistro runs
 * ValidaRegistro inside its transaction, and a refusal returns as a RecusaHierarquia before
 * anything is written. Deletion takes two calls: VerificaExclusao looks for rows that still point
 * at the record, then ExcluiRegistro removes and logs it. ComandoLista only builds the search
 * statement and its parameters; running them is left to the caller.
 */
#include "stock/merchandise_hierarchy.h"

#include "framework/app/ry_db_statements.h"
#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dialect.h"
#include "framework/db/transaction.h"

#include <QSet>
#include <QSqlQuery>

namespace tarvo::stock {

namespace {

// Messages and captions hold accented letters as UTF-8, so they need fromUtf8. QLatin1String would
// split such letters in two; it fits the table and column names because those are plain ASCII.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Highest code the automatic numbering hands out. The validators state their three-character limit
// and the 999 of their messages on their own, so a new maximum has to be changed there too.
constexpr int kMaiorCodigo = 999;

// What differs between the levels: the words of the messages and the parents they have.
struct Nivel {
    // The names are pasted into the SQL text, since an identifier cannot be a bound parameter.
    // They must therefore stay fixed constants and never come from typed input.
    const char *tabela;
    const char *colunaId;
    const char *colunaCodigo;
    const char *rotina;
    int pais; // 0: none (the department); 1: department; 2: + section; 3: + category/location
};

// The entries are function statics, so the returned reference stays valid and callers may hold it.
// SubCategoria leaves the switch by break and is returned after it; a new enum value without its
// own case would also be treated as a subcategory.
const Nivel &nivelDe(NivelHierarquia nivel)
{
    static const Nivel secao{"CC_SECAO", "ID_SECAO", "COD_SECAO", "UF_frmSecao", 1};
    static const Nivel local{"CC_LOCAL", "ID_LOCAL", "COD_LOCAL", "UF_frmLocal", 2};
    static const Nivel sub{"CC_SUBCATEGORIA", "ID_SUBCATEGORIA", "COD_SUBCATEGORIA",
                           "UF_frmSubCategoria", 3};
    static const Nivel depto{"CC_DEPTOS", "ID_DEPTO", "COD_DEPTO", "UF_frmDeptos", 0};
    switch (nivel) {
    case NivelHierarquia::Secao:
        return secao;
    case NivelHierarquia::Local:
        return local;
    case NivelHierarquia::Departamento:
        return depto;
    case NivelHierarquia::SubCategoria:
        break;
    }
    return sub;
}

// An accepted record is a default RecusaHierarquia, returned as {} and told apart with recusado().
// recarrega is passed as true only by validaSubCategoria, when the section or category/location
// does not fit the parents chosen above it.
RecusaHierarquia recusa(const QString &mensagem, CampoHierarquia campo, bool recarrega = false)
{
    RecusaHierarquia r;
    r.mensagem = mensagem;
    r.campo = campo;
    r.recarregaLista = recarrega;
    return r;
}

// A parent row of the company: its branch, department, section and description.
struct Pai {
    // Stays false, with the numbers at 0, when the row is not found. The validators turn away
    // branch 0 before reading a parent, so a missing parent also fails a plain comparison of
    // branches.
    bool existe = false;
    int filial = 0;
    int idDepto = 0;
    int idSecao = 0;
    QString descricao;
};

// A table without a parent column selects the literal 0 in its place, so positions 2 and 3 keep
// their meaning for each caller: leDepto gets 0 and 0, leSecao the department and 0, leLocal both
// ids.
Pai lePai(db::Database &db, const QString &tabela, const QString &colunaId, int empresa, int id,
          bool temDepto, bool temSecao)
{
    Pai pai;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV, DESCRICAO, %1, %2 FROM %3"
                                         " WHERE COD_EMP = ? AND %4 = ?")
                              .arg(temDepto ? QStringLiteral("ID_DEPTO") : QStringLiteral("0"),
                                   temSecao ? QStringLiteral("ID_SECAO") : QStringLiteral("0"),
                                   tabela, colunaId),
                          {empresa, id});
    if (q.next()) {
        pai.existe = true;
        pai.filial = q.value(0).toInt();
        pai.descricao = q.value(1).toString();
        pai.idDepto = q.value(2).toInt();
        pai.idSecao = q.value(3).toInt();
    }
    return pai;
}

Pai leDepto(db::Database &db, int empresa, int id)
{
    return lePai(db, QStringLiteral("CC_DEPTOS"), QStringLiteral("ID_DEPTO"), empresa, id, false,
                 false);
}

Pai leSecao(db::Database &db, int empresa, int id)
{
    return lePai(db, QStringLiteral("CC_SECAO"), QStringLiteral("ID_SECAO"), empresa, id, true,
                 false);
}

Pai leLocal(db::Database &db, int empresa, int id)
{
    return lePai(db, QStringLiteral("CC_LOCAL"), QStringLiteral("ID_LOCAL"), empresa, id, true,
                 true);
}

// The typed code as a number; 0 when it is not one.
int codigoDigitado(const QString &texto)
{
    bool ok = false;
    // Surrounding spaces and leading zeros are dropped, so " 007 " gives 7. An empty field, "12a",
    // "0", "-5" and a number too large for int give 0.
    const int codigo = texto.trimmed().toInt(&ok);
    return ok && codigo > 0 ? codigo : 0;
}

// Whether another row of the company uses the code under the record's branch and parents.
bool codigoEmUso(db::Database &db, NivelHierarquia nivel, const RegistroHierarquia &r, int codigo)
{
    const Nivel &n = nivelDe(nivel);
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COD_EMP = ? AND COD_DIV = ?")
                      .arg(QLatin1String(n.tabela));
    QVariantList params{r.empresa, r.filial};
    // The scope narrows with the level: two sections may both have code 5 under different
    // departments, but not under the same branch and department. Placeholders are positional, so
    // each condition and its parameter must be added together and in the same order.
    if (n.pais >= 1) {
        sql += QStringLiteral(" AND ID_DEPTO = ?");
        params << r.idDepto;
    }
    if (n.pais >= 2) {
        sql += QStringLiteral(" AND ID_SECAO = ?");
        params << r.idSecao;
    }
    if (n.pais >= 3) {
        sql += QStringLiteral(" AND ID_LOCAL = ?");
        params << r.idLocal;
    }
    // Leaving out the record's own id lets an edit keep its code without clashing with itself.
    // ValidaRegistro sets the id of a new record to 0, the value that means "not chosen" in these
    // checks, so the new code is compared with the stored rows.
    sql += QStringLiteral(" AND %1 = ? AND %2 <> ?")
               .arg(QLatin1String(n.colunaCodigo), QLatin1String(n.colunaId));
    params << codigo << r.id;
    return db.scalar(sql, params).toInt() > 0;
}

// The first failing check decides the message, and the required fields come before the code. On an
// edit the function ends before the code checks, because SalvaRegistro has already put the stored
// code in the record.
RecusaHierarquia validaDepartamento(db::Database &db, const RegistroHierarquia &r,
                                    bool alterando)
{
    using C = CampoHierarquia;
    if (r.filial == 0)
        return recusa(S("Informe a filial do departamento!"), C::Filial);
    if (r.descricao.trimmed().isEmpty())
        return recusa(S("Informe a descrição do departamento!"), C::Descricao);
    if (r.abrev.trimmed().isEmpty())
        return recusa(S("Informe a abreviação do departamento!"), C::Abreviacao);
    // A saved department keeps its code.
    if (alterando)
        return {};
    const QString typed = r.codigo.trimmed();
    // Any four characters are refused, "0001" as well as "1000".
    if (typed.size() > 3 || (!typed.isEmpty() && codigoDigitado(typed) == 0))
        return recusa(S("Código do Departamento não pode ser maior que 999"), C::Codigo);
    // Text that is filled in but gives 0, such as "000" or "abc", was refused just above, so 0 now
    // means a blank field. A blank passes, and SalvaRegistro later picks a free code.
    const int codigo = codigoDigitado(typed);
    if (codigo != 0 && codigoEmUso(db, NivelHierarquia::Departamento, r, codigo))
        return recusa(S("Código do departamento já está em uso para esta filial.\r"
                        "Informe outro código ou deixe o campo em branco,\r"
                        "para que o sistema crie um que esteja disponível."),
                      C::Codigo);
    return {};
}

// Unlike a department, a section has its code checked on edits as well. From SalvaRegistro that is
// the stored code, and codigoEmUso passes over the record's own row.
RecusaHierarquia validaSecao(db::Database &db, const RegistroHierarquia &r)
{
    using C = CampoHierarquia;
    if (r.codigo.trimmed().size() > 3 ||
        (!r.codigo.trimmed().isEmpty() && codigoDigitado(r.codigo) == 0))
        return recusa(S("Código da Seção não pode ser maior que 999"), C::Codigo);
    if (r.filial == 0)
        return recusa(S("Informe a filial da seção!"), C::Filial);
    if (r.descricao.trimmed().isEmpty())
        return recusa(S("Informe a descrição da seção!"), C::Descricao);
    if (r.abrev.trimmed().isEmpty())
        return recusa(S("Informe a abreviação da seção!"), C::Abreviacao);
    if (r.idDepto == 0)
        return recusa(S("Informe o departamento da seção!"), C::Depto);
    // A department that does not exist reads as branch 0 and gets this same refusal, because the
    // record's own branch is known not to be 0 here.
    if (leDepto(db, r.empresa, r.idDepto).filial != r.filial)
        return recusa(S("Informe um departamento da filial \r") +
                          nomeFilial(db, r.empresa, r.filial),
                      C::Depto);
    const int codigo = codigoDigitado(r.codigo);
    if (codigo != 0 && codigoEmUso(db, NivelHierarquia::Secao, r, codigo))
        return recusa(S("Código da seção já está em uso para esta filial e departamento.\r"
                        "Informe outro código ou deixe o campo em branco,\r"
                        "para que o sistema crie um que esteja disponível."),
                      C::Codigo);
    return {};
}

// Works down the hierarchy: the department is compared with the branch, then the section with the
// branch and the department. The code is looked up last, since its uniqueness is counted within
// those parents and says little until they agree.
RecusaHierarquia validaLocal(db::Database &db, const RegistroHierarquia &r)
{
    using C = CampoHierarquia;
    if (r.codigo.trimmed().size() > 3 ||
        (!r.codigo.trimmed().isEmpty() && codigoDigitado(r.codigo) == 0))
        return recusa(S("Código do Local não pode ser maior que 999"), C::Codigo);
    if (r.filial == 0)
        return recusa(S("Informe a filial do local!"), C::Filial);
    if (r.descricao.trimmed().isEmpty())
        return recusa(S("Informe a descrição do local!"), C::Descricao);
    if (r.abrev.trimmed().isEmpty())
        return recusa(S("Informe a abreviação do local!"), C::Abreviacao);
    if (r.idDepto == 0)
        return recusa(S("Informe o departamento do local!"), C::Depto);
    if (r.idSecao == 0)
        return recusa(S("Informe a seção do local!"), C::Secao);
    const Pai depto = leDepto(db, r.empresa, r.idDepto);
    const QString filial = nomeFilial(db, r.empresa, r.filial);
    if (depto.filial != r.filial)
        return recusa(S("Informe um departamento da filial \r") + filial, C::Depto);
    const Pai secao = leSecao(db, r.empresa, r.idSecao);
    if (secao.filial != r.filial)
        return recusa(S("Informe uma seção da filial \r") + filial, C::Secao);
    // A section of the right branch may still sit under another department. With department 3
    // chosen and a section stored under 4, the refusal names department 3, whose description was
    // read above.
    if (secao.idDepto != r.idDepto)
        return recusa(S("Informe uma seção do departamento \r") + depto.descricao, C::Secao);
    const int codigo = codigoDigitado(r.codigo);
    if (codigo != 0 && codigoEmUso(db, NivelHierarquia::Local, r, codigo))
        return recusa(S("Código do local já está em uso para esta filial, departamento e local.\r"
                        "Informe outro código ou deixe o campo em branco,\r"
                        "para que o sistema crie um que esteja disponível."),
                      C::Codigo);
    return {};
}

// This is the one level whose code must be typed: blank, zero and non-numeric text are refused at
// once. A new subcategory therefore never reaches the automatic numbering in SalvaRegistro.
RecusaHierarquia validaSubCategoria(db::Database &db, const RegistroHierarquia &r)
{
    using C = CampoHierarquia;
    const int codigo = codigoDigitado(r.codigo);
    if (codigo == 0)
        return recusa(S("Informe o código da Sub-Categoria!"), C::Codigo);
    if (r.filial == 0)
        return recusa(S("Informe a filial da Sub-Categoria!"), C::Filial);
    if (r.descricao.trimmed().isEmpty())
        return recusa(S("Informe a descrição da Sub-Categoria!"), C::Descricao);
    if (r.abrev.trimmed().isEmpty())
        return recusa(S("Informe a abreviação da Sub-Categoria!"), C::Abreviacao);
    if (r.idDepto == 0)
        return recusa(S("Informe o departamento da Sub-Categoria!"), C::Depto);
    if (r.idSecao == 0)
        return recusa(S("Informe a seção da Sub-Categoria!"), C::Secao);
    const Pai secao = leSecao(db, r.empresa, r.idSecao);
    // The section must exist under both the chosen branch and the chosen department. The final
    // true sets recarregaLista, which the validators of the other levels leave false.
    if (!secao.existe || secao.filial != r.filial || secao.idDepto != r.idDepto)
        return recusa(S("Informe uma Seção válida para o Departamento escolhido!"), C::Secao, true);
    if (r.idLocal == 0)
        return recusa(S("Informe a categoria/local da Sub-Categoria!"), C::Local);
    const Pai local = leLocal(db, r.empresa, r.idLocal);
    // The whole chain above the category/location is compared, not just its section. For a record
    // under department 2 and section 7, one stored under department 2 and section 8 is refused
    // here.
    if (!local.existe || local.filial != r.filial || local.idDepto != r.idDepto ||
        local.idSecao != r.idSecao)
        return recusa(S("Informe uma Categoria/Local válida para a Seção escolhida!"), C::Local,
                      true);
    const Pai depto = leDepto(db, r.empresa, r.idDepto);
    const QString filial = nomeFilial(db, r.empresa, r.filial);
    if (depto.filial != r.filial)
        return recusa(S("Informe um departamento da filial \r") + filial, C::Depto);
    // The section and category/location were found under the chosen branch and parents above;
    // these remain for rows whose own parents disagree with each other.
    if (secao.filial != r.filial)
        return recusa(S("Informe uma seção da filial \r") + filial, C::Secao);
    if (secao.idDepto != r.idDepto)
        return recusa(S("Informe uma seção do departamento \r") + depto.descricao, C::Secao);
    if (local.filial != r.filial)
        return recusa(S("Informe uma categoria/local da filial \r") + filial, C::Local);
    if (local.idDepto != r.idDepto)
        return recusa(S("Informe uma categoria/local do departamento \r") + depto.descricao,
                      C::Local);
    if (local.idSecao != r.idSecao)
        return recusa(S("Informe uma categoria/local da seção \r") + secao.descricao, C::Local);
    if (codigoEmUso(db, NivelHierarquia::SubCategoria, r, codigo))
        return recusa(S("Código da Sub-Categoria já está em uso para esta filial, departamento, "
                        "seção e categoria/local. Informe outro código!"),
                      C::Codigo);
    return {};
}

// The stored row, positioned for an edit or a delete's image.
void abreRegistro(db::Dataset &ds, NivelHierarquia nivel, int empresa, int id)
{
    const Nivel &n = nivelDe(nivel);
    ds.setSql(QStringLiteral("SELECT * FROM %1 WHERE COD_EMP = :COD_EMP AND %2 = :ID")
                  .arg(QLatin1String(n.tabela), QLatin1String(n.colunaId)));
    ds.ParamByName(QStringLiteral("COD_EMP")).SetValue(empresa);
    ds.ParamByName(QStringLiteral("ID")).SetValue(id);
    ds.setUpdateTable(QLatin1String(n.tabela));
    ds.Open();
    // A missing row throws instead of returning a refusal, so code after this call may read
    // fields, Edit or Delete without testing for a row. Both callers have a transaction open by
    // then, and the exception leaves before their commit.
    if (ds.IsEmpty())
        throw Error(S("O registro não existe mais; pesquise novamente."));
}

// An invalid QVariant is bound as NULL, so an empty text is not stored as an empty string. Nothing
// is trimmed here: a text made only of spaces is kept as typed.
QVariant textoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

} // namespace

QString tabelaNivel(NivelHierarquia nivel)
{
    return QLatin1String(nivelDe(nivel).tabela);
}

QString colunaIdNivel(NivelHierarquia nivel)
{
    return QLatin1String(nivelDe(nivel).colunaId);
}

QString colunaCodigoNivel(NivelHierarquia nivel)
{
    return QLatin1String(nivelDe(nivel).colunaCodigo);
}

QString rotinaNivel(NivelHierarquia nivel)
{
    return QLatin1String(nivelDe(nivel).rotina);
}

// Collects the codes in use under the branch and parents, then takes the lowest missing number
// from 1 to 999. With 1, 2 and 4 stored the result is 3, and with no rows it is 1, so gaps left by
// deleted rows are filled again. A result of 0 means that all 999 are taken.
int PrimeiroCodigoLivre(db::Database &db, NivelHierarquia nivel, int empresa, int filial,
                        int idDepto, int idSecao)
{
    const Nivel &n = nivelDe(nivel);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE COD_EMP = ? AND COD_DIV = ?")
                      .arg(QLatin1String(n.colunaCodigo), QLatin1String(n.tabela));
    QVariantList params{empresa, filial};
    if (n.pais >= 1) {
        sql += QStringLiteral(" AND ID_DEPTO = ?");
        params << idDepto;
    }
    // The filter stops at the section, as there is no category/location among the arguments. That
    // is enough for the three levels that SalvaRegistro numbers by itself.
    if (n.pais >= 2) {
        sql += QStringLiteral(" AND ID_SECAO = ?");
        params << idSecao;
    }
    QSet<int> usados;
    // A NULL code is read as 0, and a code above 999 just sits in the set. Neither disturbs the
    // search, which looks only at 1 to 999.
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        usados.insert(q.value(0).toInt());
    for (int codigo = 1; codigo <= kMaiorCodigo; ++codigo)
        if (!usados.contains(codigo))
            return codigo;
    return 0;
}

int ProximoCodigoDepartamento(db::Database &db, int empresa, int filial)
{
    // A department has no parents, so the 0 given as idDepto never enters the query.
    return PrimeiroCodigoLivre(db, NivelHierarquia::Departamento, empresa, filial, 0);
}

// Department and section have their own texts, and the other levels get the one about the
// location. A subcategory does not get here through SalvaRegistro, because its code is required.
QString mensagemCodigosEsgotados(NivelHierarquia nivel)
{
    if (nivel == NivelHierarquia::Departamento)
        return S("Não existem mais códigos disponíveis para código do departamento,\r"
                 "na filial posicionada para cadastro. Operação cancelada!");
    if (nivel == NivelHierarquia::Secao)
        return S("Não existem mais códigos disponíveis para código de seção,\r"
                 "na filial e departamento posicionados para cadastro.\rOperação cancelada!");
    return S("Não existem mais códigos disponíveis para código do local,\r"
             "na filial, departamento e seção posicionados para cadastro.\rOperação cancelada!");
}

QString nomeFilial(db::Database &db, int empresa, int filial)
{
    return db
        .scalar(
            QStringLiteral("SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
            {empresa, filial})
        .toString();
}

// Only queries the database and leaves the caller's record as it was. Called on its own for an
// edit, it checks the branch, code and parents as given, whereas SalvaRegistro first replaces the
// fixed ones with the stored values.
RecusaHierarquia ValidaRegistro(db::Database &db, NivelHierarquia nivel,
                                const RegistroHierarquia &registro, bool alterando)
{
    // The copy allows the id to be cleared for a new record. An id left over from another row
    // would make codigoEmUso leave that row out and miss a clash with its code.
    RegistroHierarquia r = registro;
    if (!alterando)
        r.id = 0;
    switch (nivel) {
    case NivelHierarquia::Secao:
        return validaSecao(db, r);
    case NivelHierarquia::Local:
        return validaLocal(db, r);
    case NivelHierarquia::Departamento:
        return validaDepartamento(db, r, alterando);
    case NivelHierarquia::SubCategoria:
        break;
    }
    return validaSubCategoria(db, r);
}

// registro is both input and output: the normalised abbreviation and B2B flag come back in it, as
// do the id and code of a new row. On an edit its fixed fields are already replaced by the stored
// ones even when a refusal is returned. Validation, the choice of a code and the write share one
// transaction, and refusals return without reaching the commit.
RecusaHierarquia SalvaRegistro(db::Database &db, NivelHierarquia nivel,
                               RegistroHierarquia &registro, bool alterando, const QString &usuario)
{
    const Nivel &n = nivelDe(nivel);
    db::Transaction tx(db);
    db::Dataset stored(db);
    if (alterando) {
        // The branch and the code never change; sections and categories/locations keep their
        // parents too.
        abreRegistro(stored, nivel, registro.empresa, registro.id);
        registro.filial = stored.FieldByName(QStringLiteral("COD_DIV")).AsInteger();
        registro.codigo = stored.FieldByName(QLatin1String(n.colunaCodigo)).AsString();
        // For a department ID_DEPTO is its own key, while for a section or category/location it is
        // the parent. A subcategory is skipped because it may be moved: its parents come from the
        // caller, are validated and are written further down.
        if (n.pais <= 2)
            registro.idDepto = stored.FieldByName(QStringLiteral("ID_DEPTO")).AsInteger();
        if (n.pais == 2)
            registro.idSecao = stored.FieldByName(QStringLiteral("ID_SECAO")).AsInteger();
    }
    // Must come after the stored values are copied in, so that an edit is judged with the branch,
    // code and fixed parents the row will really keep.
    const RecusaHierarquia r = ValidaRegistro(db, nivel, registro, alterando);
    if (r.recusado())
        return r;

    registro.abrev = registro.abrev.trimmed().toUpper();
    if (registro.integrarB2B.isEmpty())
        registro.integrarB2B = QStringLiteral("N");

    if (!alterando) {
        // A typed code has just been validated as free. 0 can only come from a blank field here,
        // since validation refuses other text that gives 0.
        int codigo = codigoDigitado(registro.codigo);
        if (codigo == 0) {
            codigo = PrimeiroCodigoLivre(db, nivel, registro.empresa, registro.filial,
                                         registro.idDepto, registro.idSecao);
            if (codigo == 0) {
                RecusaHierarquia esgotado =
                    recusa(mensagemCodigosEsgotados(nivel), CampoHierarquia::Codigo);
                // Marks this refusal with its own type, so that running out of codes can be told
                // apart from the refusals of ValidaRegistro.
                esgotado.tipo = QStringLiteral("E");
                return esgotado;
            }
        }
        // The id and the code are obtained separately because they serve different ends. Child
        // rows and products point at the id within the company, while the code is unique only
        // under its branch and parents.
        const int id = app::ProximoCodigoEmpresa(db, QLatin1String(n.colunaId),
                                                 QLatin1String(n.tabela), registro.empresa);
        // colunas and valores grow in step, so a column added to one needs its value at the same
        // place in the other. A section ends with nine of each: company, id, branch, department
        // and the five columns common to the levels. The loop below then makes one placeholder per
        // column.
        QStringList colunas{QStringLiteral("COD_EMP"), QLatin1String(n.colunaId),
                            QStringLiteral("COD_DIV")};
        QVariantList valores{registro.empresa, id, registro.filial};
        if (n.pais >= 1) {
            colunas << QStringLiteral("ID_DEPTO");
            valores << registro.idDepto;
        }
        if (n.pais >= 2) {
            colunas << QStringLiteral("ID_SECAO");
            valores << registro.idSecao;
        }
        if (n.pais >= 3) {
            colunas << QStringLiteral("ID_LOCAL");
            valores << registro.idLocal;
        }
        colunas << QLatin1String(n.colunaCodigo) << QStringLiteral("DESCRICAO")
                << QStringLiteral("ABREV") << QStringLiteral("INTEGRAR_B2B")
                << QStringLiteral("RESUMO_B2B");
        valores << codigo << registro.descricao.trimmed() << registro.abrev << registro.integrarB2B
                << textoOuNulo(registro.resumoB2B);
        QStringList marcas;
        for (qsizetype i = 0; i < colunas.size(); ++i)
            marcas << QStringLiteral("?");
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(QLatin1String(n.tabela), colunas.join(QStringLiteral(", ")),
                         marcas.join(QStringLiteral(", "))),
                valores);
        registro.id = id;
        // A department's id is also its ID_DEPTO, so the record leaves an insert in the same form
        // as it leaves an edit.
        if (n.pais == 0)
            registro.idDepto = id;
        // Hands back the number that was stored: a typed "007" returns as "7", and a blank field
        // as the code that was picked.
        registro.codigo = QString::number(codigo);
    } else {
        stored.Edit();
        stored.FieldByName(QStringLiteral("DESCRICAO")).SetValue(registro.descricao.trimmed());
        stored.FieldByName(QStringLiteral("ABREV")).SetValue(registro.abrev);
        stored.FieldByName(QStringLiteral("INTEGRAR_B2B")).SetValue(registro.integrarB2B);
        stored.FieldByName(QStringLiteral("RESUMO_B2B")).SetValue(textoOuNulo(registro.resumoB2B));
        // Only a subcategory can change parents. At the other levels these columns stay untouched,
        // and for a department ID_DEPTO is the row's own key.
        if (n.pais == 3) {
            stored.FieldByName(QStringLiteral("ID_DEPTO")).SetValue(registro.idDepto);
            stored.FieldByName(QStringLiteral("ID_SECAO")).SetValue(registro.idSecao);
            stored.FieldByName(QStringLiteral("ID_LOCAL")).SetValue(registro.idLocal);
        }
        QString antes;
        QString depois;
        // Both images are built after the new values are set and before Post. The "OV" image is
        // logged as the before text and the "VA" image as the after text; taken above the SetValue
        // calls, the latter would lack the changes.
        app::MontaImagemRegistro(stored, QStringLiteral("OV"), antes);
        app::MontaImagemRegistro(stored, QStringLiteral("VA"), depois);
        stored.Post();
        // Written through the same database before the commit, so the change and its log entry
        // belong to one transaction.
        app::GravaLogTabela(db, QLatin1String(n.rotina), QLatin1String(n.tabela), usuario,
                            QStringLiteral("SALVAR"), db.serverDateTime(), antes, depois);
    }
    tx.commit();
    return {};
}

// Changes nothing and returns the first link found: child levels, then cost centres, then
// products. A subcategory has no level below it, and only its products are checked.
RecusaHierarquia VerificaExclusao(db::Database &db, NivelHierarquia nivel, int empresa, int id)
{
    const Nivel &n = nivelDe(nivel);
    const QString coluna = QLatin1String(n.colunaId);
    // Relies on the referring tables naming the key column as the level's own table does. For
    // section 12 it counts the CC_LOCAL rows of the company with ID_SECAO = 12.
    const auto usado = [&](const char *tabela) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COD_EMP = ? AND %2 = ?")
                             .arg(QLatin1String(tabela), coluna),
                         {empresa, id})
                   .toInt() > 0;
    };
    // Fetches a product code instead of a count so that the message can name it, and the ordering
    // puts the lowest code first. An empty result is read below as "no product linked".
    const auto produto = [&]() {
        return db
            .scalar(QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS_FILIAL"
                                   " WHERE COD_EMP = ? AND %1 = ? ORDER BY COD_PROD, COD_FIL")
                        .arg(coluna),
                    {empresa, id})
            .toString();
    };
    using C = CampoHierarquia;
    switch (nivel) {
    case NivelHierarquia::Departamento:
        if (usado("CC_SECAO"))
            return recusa(S("Departamento está vinculado a uma seção.\rExclusão não permitida!"),
                          C::Nenhum);
        if (usado("CC_LOCAL"))
            return recusa(S("Departamento está vinculado a um local.\rExclusão não permitida!"),
                          C::Nenhum);
        if (usado("CC_CENTRO_CUSTO"))
            return recusa(
                S("Departamento está vinculado a um centro de custo,\rexclusão não permitida!"),
                C::Nenhum);
        if (const QString p = produto(); !p.isEmpty())
            return recusa(S("Departamento está vinculado ao produto ") + p +
                              S(",\rexclusão não permitida!"),
                          C::Nenhum);
        break;
    case NivelHierarquia::Secao:
        if (usado("CC_LOCAL"))
            return recusa(S("Seção está vinculada a um local.\rExclusão não permitida!"),
                          C::Nenhum);
        if (usado("CC_CENTRO_CUSTO"))
            return recusa(S("Seção está vinculada a um centro de custo,\rexclusão não permitida!"),
                          C::Nenhum);
        if (const QString p = produto(); !p.isEmpty())
            return recusa(S("Seção está vinculada ao produto ") + p +
                              S(",\rexclusão não permitida!"),
                          C::Nenhum);
        break;
    case NivelHierarquia::Local:
        if (usado("CC_SUBCATEGORIA"))
            return recusa(S("Local está vinculado a uma SubCategoria.\rExclusão não permitida!"),
                          C::Nenhum);
        if (usado("CC_CENTRO_CUSTO"))
            return recusa(S("Local está vinculado a um centro de custo,\rexclusão não permitida!"),
                          C::Nenhum);
        if (const QString p = produto(); !p.isEmpty())
            return recusa(S("Local está vinculado ao produto ") + p +
                              S(",\rexclusão não permitida!"),
                          C::Nenhum);
        break;
    case NivelHierarquia::SubCategoria:
        if (const QString p = produto(); !p.isEmpty())
            return recusa(S("SubCategoria está vinculada ao produto ") + p +
                              S(",\rexclusão não permitida!"),
                          C::Nenhum);
        break;
    }
    return {};
}

// Does not run the link checks itself, so a caller that needs them calls VerificaExclusao
// beforehand. A row that is already gone makes abreRegistro throw, and nothing is deleted or
// logged.
void ExcluiRegistro(db::Database &db, NivelHierarquia nivel, int empresa, int id,
                    const QString &usuario)
{
    const Nivel &n = nivelDe(nivel);
    db::Transaction tx(db);
    db::Dataset stored(db);
    abreRegistro(stored, nivel, empresa, id);
    QString imagem;
    // The image has to be taken before Delete, while the dataset is still on the row. It is then
    // logged in the place where an edit puts its after image, with an empty before text.
    app::MontaImagemRegistro(stored, QStringLiteral("VA"), imagem);
    stored.Delete();
    app::GravaLogTabela(db, QLatin1String(n.rotina), QLatin1String(n.tabela), usuario,
                        QStringLiteral("EXCLUIR"), db.serverDateTime(), QString(), imagem);
    tx.commit();
}

// --- Searches.

namespace {

struct OpcaoPesquisa {
    const char *legenda;
    // Qualified with the aliases that ComandoLista gives its tables: T for the level itself, D for
    // the department, S for the section and L for the category/location. A level may offer a
    // parent's column only if that parent is joined for it.
    const char *coluna;
    // Decides both which keys are accepted while typing and how ComandoLista compares the column.
    bool numerica;
};

// The position in the list is the option number used by opcoesPesquisa, opcaoNumerica and
// ComandoLista. The same number can mean different columns by level: option 2 is the branch for a
// department, but the department for a section. Reordering a list changes what a number held by a
// caller means.
QList<OpcaoPesquisa> opcoes(NivelHierarquia nivel)
{
    switch (nivel) {
    case NivelHierarquia::Departamento:
        return {{"ID", "T.ID_DEPTO", true},
                {"Descrição", "T.DESCRICAO", false},
                {"Filial", "T.COD_DIV", true},
                {"Abreviação", "T.ABREV", false}};
    case NivelHierarquia::Secao:
        return {{"ID", "T.ID_SECAO", true},
                {"Descrição", "T.DESCRICAO", false},
                {"Departamento", "D.COD_DEPTO", true},
                {"Filial", "T.COD_DIV", true},
                {"Abreviação", "T.ABREV", false}};
    case NivelHierarquia::Local:
        return {{"ID", "T.ID_LOCAL", true},
                {"Descrição", "T.DESCRICAO", false},
                {"Departamento", "D.COD_DEPTO", true},
                {"Seção", "S.COD_SECAO", true},
                {"Filial", "T.COD_DIV", true},
                {"Abreviação", "T.ABREV", false}};
    case NivelHierarquia::SubCategoria:
        break;
    }
    return {{"ID", "T.ID_SUBCATEGORIA", true},     {"Descrição", "T.DESCRICAO", false},
            {"Departamento", "D.COD_DEPTO", true}, {"Seção", "S.COD_SECAO", true},
            {"Cat./Local", "L.COD_LOCAL", true},   {"Filial", "T.COD_DIV", true},
            {"Abreviação", "T.ABREV", false}};
}

} // namespace

QStringList opcoesPesquisa(NivelHierarquia nivel)
{
    QStringList legendas;
    for (const OpcaoPesquisa &o : opcoes(nivel))
        legendas << QString::fromUtf8(o.legenda);
    return legendas;
}

// An option outside the list, such as -1, counts as text instead of failing the list access.
bool opcaoNumerica(NivelHierarquia nivel, int opcao)
{
    const QList<OpcaoPesquisa> lista = opcoes(nivel);
    return opcao >= 0 && opcao < lista.size() && lista.at(opcao).numerica;
}

// Backspace and % pass for any option, since correcting and wildcards must also work on numeric
// columns. Otherwise a numeric option takes only 0 to 9, which keeps out the minus sign and digits
// of other scripts. An option outside the list accepts any key.
bool aceitaTeclaPesquisa(NivelHierarquia nivel, int opcao, QChar key)
{
    if (key == QChar(0x08) || key == u'%')
        return true;
    return !opcaoNumerica(nivel, opcao) || (key >= u'0' && key <= u'9');
}

ComandoHierarquia ComandoLista(db::Database &db, NivelHierarquia nivel, int empresa, int opcao,
                               const QString &texto, bool semelhanca, bool todos)
{
    const Nivel &n = nivelDe(nivel);
    ComandoHierarquia c;
    // The grid's columns first (identifier, branch, the parents' codes, code, description,
    // abbreviation), then the rest of the row.
    QString colunas = QStringLiteral("T.%1, T.COD_DIV").arg(QLatin1String(n.colunaId));
    QString juncoes;
    // The left joins keep a row in the list even when its parent is not found; the parent's code
    // is then NULL. Each step adds a column and the alias it needs, and the aliases are the ones
    // opcoes refers to.
    if (n.pais >= 1) {
        colunas += QStringLiteral(", D.COD_DEPTO");
        juncoes = QStringLiteral(" LEFT JOIN CC_DEPTOS D ON D.COD_EMP = T.COD_EMP"
                                 " AND D.ID_DEPTO = T.ID_DEPTO");
    }
    if (n.pais >= 2) {
        colunas += QStringLiteral(", S.COD_SECAO");
        juncoes += QStringLiteral(" LEFT JOIN CC_SECAO S ON S.COD_EMP = T.COD_EMP"
                                  " AND S.ID_SECAO = T.ID_SECAO");
    }
    if (n.pais >= 3) {
        colunas += QStringLiteral(", L.COD_LOCAL");
        juncoes += QStringLiteral(" LEFT JOIN CC_LOCAL L ON L.COD_EMP = T.COD_EMP"
                                  " AND L.ID_LOCAL = T.ID_LOCAL");
    }
    colunas += QStringLiteral(", T.%1, T.DESCRICAO, T.ABREV, T.COD_EMP")
                   .arg(QLatin1String(n.colunaCodigo));
    if (n.pais >= 1)
        colunas += QStringLiteral(", T.ID_DEPTO");
    if (n.pais >= 2)
        colunas += QStringLiteral(", T.ID_SECAO");
    if (n.pais >= 3)
        colunas += QStringLiteral(", T.ID_LOCAL");
    colunas += QStringLiteral(", T.INTEGRAR_B2B, T.RESUMO_B2B");
    c.sql = QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM ") +
            QLatin1String(n.tabela) + QStringLiteral(" T") + juncoes +
            QStringLiteral(" WHERE T.COD_EMP = ?");
    c.params << empresa;
    const QList<OpcaoPesquisa> lista = opcoes(nivel);
    if (!todos && opcao >= 0 && opcao < lista.size()) {
        const OpcaoPesquisa &o = lista.at(opcao);
        const QString coluna = QLatin1String(o.coluna);
        // A typed % switches to LIKE without semelhanca, and the text is then used as it stands:
        // "mesa%" matches a beginning. With semelhanca the text is wrapped, so "mesa" becomes
        // "%mesa%" and matches anywhere.
        const bool like = semelhanca || texto.contains(u'%');
        const QString padrao =
            semelhanca ? QStringLiteral("%") + texto + QStringLiteral("%") : texto;
        const db::Dialect &d = db.dialect();
        if (o.numerica) {
            bool ok = false;
            const int numero = texto.toInt(&ok);
            // A plain "12" is compared as a number. With a wildcard the column is matched as text:
            // "1%" finds 1, 10 and 123, while "12" with semelhanca finds 12, 112 and 120. Text
            // that is no number also goes to LIKE, because the failed conversion would otherwise
            // search for 0.
            if (!like && ok) {
                c.sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" = ?");
                c.params << numero;
            } else {
                c.sql += QStringLiteral(" AND CAST(") + coluna +
                         QStringLiteral(" AS VARCHAR(20)) LIKE ?");
                c.params << padrao;
            }
        } else {
            // Column and parameter pass through the same foldExpression, so both sides are
            // compared in the same form. Folding only one of them would lose matches.
            c.sql += QStringLiteral(" AND ") + d.foldExpression(coluna) +
                     (like ? QStringLiteral(" LIKE ") : QStringLiteral(" = ")) +
                     d.foldExpression(QStringLiteral("?"));
            c.params << padrao;
        }
    }
    c.sql += QStringLiteral(" ORDER BY T.") + QLatin1String(n.colunaId);
    return c;
}

} // namespace tarvo::stock
