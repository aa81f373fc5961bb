/*
 * Keeps the registers of states and cities in the database, each write running as a retried
 * transaction that checks the author's right before it touches a row. A change or deletion first
 * reads the row's image, where an empty image means that the row does not exist, and hands it to
 * the audit log before the commit. Saving a city passes through ValidaUFPais, which may correct
 * the working copy, then through the field limits, and then into the insert or the update. The
 * countries that ValidaUFPais looks up come from a built-in list that SemeiaPaises writes to
 * TPAISES.
 */
#include "admin/cadastro_geografia.h"

#include "admin/imagem_registro.h"
#include "framework/app/audit_log.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

namespace tarvo::admin {

using namespace Qt::StringLiterals;

namespace {

// Unpacks the menu triplet into the rights check. Callers run it as the first step inside their
// transaction, so a refused author leaves before any row is read or written.
void exige(db::Database &db, const app::MenuRoutine &r, int empresa, const AutorCadastro &a,
           app::Direito d)
{
    app::exigeDireito(db, empresa, a.codUser, r.system, r.menu, r.item, d);
}

// Called both before and after a change, so the two audit images have the same columns and differ
// just where the row did.
QString imagemCidade(db::Database &db, int empresa, int codCid)
{
    return ImagemRegistroTravado(
        db, u"SELECT * FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"_s, {empresa, codCid});
}

// Shared by the change and the deletion of a city, which refuse for the same reason with the same
// text.
const QString kFreteVinculado =
    u"Existe vínculo desta Cidade com Tabela de Frete. Impossível excluir registro!"_s;

// The query must take the company and the city, in that order. It selects a constant 1, so a null
// scalar can only mean that no row matched.
bool usada(db::Database &db, const QString &sql, int empresa, int codCid)
{
    return !db.scalar(sql, {empresa, codCid}).isNull();
}

struct Pais {
    int codigo;
    const char16_t *nome;
};

// The IBGE (BACEN) country codes of the invoices' addresses.
const Pais paises[] = {
    {132, u"AFEGANISTAO"},      {230, u"ALEMANHA"},         {400, u"ANGOLA"},
    {531, u"ARABIA SAUDITA"},   {590, u"ARGELIA"},          {639, u"ARGENTINA"},
    {698, u"AUSTRALIA"},        {728, u"AUSTRIA"},          {876, u"BELGICA"},
    {973, u"BOLIVIA"},          {1058, u"BRASIL"},          {1490, u"CANADA"},
    {1589, u"CHILE"},           {1600, u"CHINA"},           {1694, u"COLOMBIA"},
    {1902, u"COREIA DO SUL"},   {1961, u"COSTA RICA"},      {1988, u"COSTA DO MARFIM"},
    {1996, u"CUBA"},            {2321, u"DINAMARCA"},       {2399, u"EQUADOR"},
    {2402, u"EGITO"},           {2445, u"EMIRADOS ARABES UNIDOS"},
    {2453, u"ESPANHA"},         {2496, u"ESTADOS UNIDOS"},  {2712, u"FINLANDIA"},
    {2755, u"FRANCA"},          {3018, u"GRECIA"},          {3174, u"GUATEMALA"},
    {3611, u"INDIA"},           {3654, u"INDONESIA"},       {3751, u"IRLANDA"},
    {3832, u"ISRAEL"},          {3867, u"ITALIA"},          {3999, u"JAPAO"},
    {4936, u"MEXICO"},          {5282, u"NICARAGUA"},       {5380, u"NORUEGA"},
    {5738, u"PAISES BAIXOS"},   {5800, u"PANAMA"},          {5860, u"PARAGUAI"},
    {5894, u"PERU"},            {6033, u"POLONIA"},         {6076, u"PORTUGAL"},
    {6289, u"REINO UNIDO"},     {6475, u"REPUBLICA DOMINICANA"},
    {6700, u"RUSSIA"},          {7641, u"SUECIA"},          {7676, u"SUICA"},
    {7919, u"TURQUIA"},         {8451, u"URUGUAI"},         {8508, u"VENEZUELA"},
    {7560, u"AFRICA DO SUL"},
};

// Gives the null a string type, so an empty price list is bound as a NULL text and not as an empty
// string.
QVariant textoOuNulo(const QString &t)
{
    return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
}

// Lengths are measured after trimming, because the save trims too: 30 letters followed by two
// spaces are accepted and stored as 30.
void recusaCampos(const CadastroCidade &c)
{
    if (c.descricao.trimmed().isEmpty())
        throw Error(u"Descrição deve ser preenchido(a) !"_s);
    if (c.uf.trimmed().isEmpty())
        throw Error(u"UF deve ser preenchido(a) !"_s);
    if (c.descricao.trimmed().size() > 30)
        throw Error(u"O campo Descrição aceita no máximo 30 caracteres."_s);
    if (c.codLstPrc.trimmed().size() > 10)
        throw Error(u"O campo Lista de Preço aceita no máximo 10 caracteres."_s);
}

} // namespace

app::MenuRoutine DireitoCadastroEstados()
{
    // The catalogue's own "Estados" row.
    return {app::sistemaPrincipal(), 1, 7};
}

app::MenuRoutine DireitoCadastroCidades()
{
    // The catalogue's "Cidades" row, which the sales menu's city window also reads.
    return {app::sistemaPrincipal(), 1, 2};
}

// Replaces the freight of one existing state; states are never inserted here. A null value clears
// the freight.
void GravaFreteEstado(db::Database &db, const QString &sigla, const QVariant &vrFrete,
                      int empresa, const AutorCadastro &autor)
{
    // Rounding comes before the limit check, so the number tested is the one stored: 9999999.999
    // becomes 10000000.00 and is refused, while 9999999.99 passes.
    const QVariant valor = vrFrete.isNull() || !vrFrete.isValid()
                               ? QVariant(QMetaType::fromType<double>())
                               : QVariant(ArredondaValor(vrFrete.toDouble(), 2));
    // The absolute value is compared, so negative amounts have the same limit of seven integer
    // digits.
    if (!valor.isNull() && qAbs(valor.toDouble()) >= 1e7)
        throw Error(u"O campo Valor Frete aceita no máximo 7 dígitos inteiros."_s);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        exige(db, DireitoCadastroEstados(), empresa, autor, app::Direito::Alterar);
        const QString sql = u"SELECT * FROM T_ESTADOS WHERE SIGLA = ?"_s;
        // The image is taken before the UPDATE. Besides feeding the audit row, it tells an unknown
        // state apart, which the UPDATE alone would pass over by changing no row.
        const QString antes = ImagemRegistroTravado(db, sql, {sigla});
        if (antes.isEmpty())
            throw Error(u"Estado %1 não encontrado."_s.arg(sigla));
        db.exec(u"UPDATE T_ESTADOS SET VR_FRETE = ? WHERE SIGLA = ?"_s, {valor, sigla});
        app::GravaLogTabelaObrigatorio(db, u"UF_frmEstados"_s, u"T_ESTADOS"_s, autor.nome,
                                       u"SALVAR"_s, db::DataHoraServidor(db), antes,
                                       ImagemRegistroTravado(db, sql, {sigla}));
        tx.commit();
    });
}

// Looks the country up by the exact name that SemeiaPaises writes; with only the seeded rows it
// returns 1058.
int CodigoPaisBrasil(db::Database &db)
{
    const QVariant v = db.scalar(u"SELECT COD_PAIS FROM TPAISES WHERE NOME = 'BRASIL'"_s);
    return v.isNull() ? 30 : v.toInt();
}

// Changes `c` as well as judging it, so callers must go on with the same object. For instance, UF
// "sp" with a seven-character IBGE code and PORTUGAL comes back with Brazil's code, a message and
// `para` false: the save may proceed with the corrected country.
ConferenciaUFPais ValidaUFPais(db::Database &db, CadastroCidade &c)
{
    const QString uf = c.uf.trimmed().toUpper();
    const QVariant nome = c.codPais ? db.scalar(u"SELECT NOME FROM TPAISES WHERE COD_PAIS = ?"_s,
                                                {*c.codPais})
                                    : QVariant();
    // An absent country and a code unknown to TPAISES both end up as empty text here. For a
    // Brazilian state that counts as "not BRASIL" and is corrected; for "EX" it stops the save.
    const QString pais = nome.toString().trimmed().toUpper();
    if (uf != u"EX") {
        // Only the length is tested at this point; whether the text is a number is found out in
        // GravaCidadeCadastro.
        if (c.codIbge.trimmed().size() != 7)
            return {u"Código do IBGE deve ser preenchido corretamente"_s, true, u"COD_IBGE"_s};
        if (pais != u"BRASIL") {
            c.codPais = CodigoPaisBrasil(db);
            return {u"País inválido para a UF selecionada!\rBrasil será automaticamente"
                    " posicionado."_s,
                    false,
                    {}};
        }
        return {};
    }
    // Whatever was typed is overwritten before the country is checked, so the code is already
    // replaced even when one of the stops below is returned.
    c.codIbge = u"9999999"_s;
    if (!c.codPais || pais.isEmpty())
        return {u"Informe o país!"_s, true, u"COD_PAIS"_s};
    if (pais == u"BRASIL")
        return {u"Informe uma UF válida para o Brasil!"_s, true, u"UF"_s};
    return {};
}

int GravaCidadeCadastro(db::Database &db, const CadastroCidade &cidade, int empresa,
                        const AutorCadastro &autor)
{
    // The corrections go to this copy; the caller's record stays as it was passed.
    CadastroCidade c = cidade;
    // Only a stop is thrown. The message about Brazil being selected is dropped here, though its
    // correction stays in `c`.
    if (const ConferenciaUFPais v = ValidaUFPais(db, c); v.para)
        throw Error(v.mensagem);
    recusaCampos(c);
    bool ok = false;
    // Seven characters are not yet seven digits: "12a4567" passes the length test and is refused
    // here.
    const int ibge = c.codIbge.trimmed().toInt(&ok);
    if (!ok)
        throw Error(u"Código do IBGE deve ser preenchido corretamente"_s);
    // The order serves both statements: the INSERT puts company and code in front of these five
    // values, the UPDATE puts them behind. A new column must be added at the same position in both
    // texts.
    const QVariantList valores{c.descricao.trimmed().toUpper(), c.uf.trimmed().toUpper(),
                               textoOuNulo(c.codLstPrc.trimmed()), ibge,
                               c.codPais ? QVariant(*c.codPais) : QVariant(QMetaType::fromType<int>())};
    int codCid = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        exige(db, DireitoCadastroCidades(), empresa, autor,
              c.codCid ? app::Direito::Alterar : app::Direito::Incluir);
        if (!c.codCid) {
            // Numbered inside the transaction, so each retry asks for a code again.
            codCid = app::ProximoCodigo(db, u"COD_CID"_s, u"TCIDADES"_s);
            db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF, COD_LSTPRC, COD_IBGE,"
                    " COD_PAIS) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    QVariantList{empresa, codCid} + valores);
            tx.commit();
            // Leaves only the lambda; the new code still reaches the caller through `codCid`.
            return;
        }
        codCid = *c.codCid;
        const QString antes = imagemCidade(db, empresa, codCid);
        if (antes.isEmpty())
            throw Error(u"Cidade %1 não encontrada."_s.arg(codCid));
        // Kept as the register has it: a city a freight table uses is not changed either.
        if (usada(db, u"SELECT 1 FROM LG_TABELA_FRETE WHERE COD_EMP = ? AND COD_CIDADE = ? LIMIT 1"_s,
                  empresa, codCid))
            throw Error(kFreteVinculado);
        db.exec(u"UPDATE TCIDADES SET DESCRICAO = ?, UF = ?, COD_LSTPRC = ?, COD_IBGE = ?,"
                " COD_PAIS = ? WHERE COD_EMP = ? AND COD_CID = ?"_s,
                valores + QVariantList{empresa, codCid});
        app::GravaLogTabelaObrigatorio(db, u"UF_frmCidades"_s, u"TCIDADES"_s, autor.nome,
                                       u"SALVAR"_s, db::DataHoraServidor(db), antes,
                                       imagemCidade(db, empresa, codCid));
        tx.commit();
    });
    return codCid;
}

void ExcluiCidadeCadastro(db::Database &db, int empresa, int codCid, const AutorCadastro &autor)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        exige(db, DireitoCadastroCidades(), empresa, autor, app::Direito::Excluir);
        // Read before the DELETE, since the audit row needs the content of a row that will be
        // gone.
        const QString antes = imagemCidade(db, empresa, codCid);
        if (antes.isEmpty())
            throw Error(u"Cidade %1 não encontrada."_s.arg(codCid));
        if (usada(db, u"SELECT 1 FROM LG_TABELA_FRETE WHERE COD_EMP = ? AND COD_CIDADE = ? LIMIT 1"_s,
                  empresa, codCid))
            throw Error(kFreteVinculado);
        if (usada(db, u"SELECT 1 FROM TFORNECEDOR WHERE COD_EMP = ? AND CIDADE = ? LIMIT 1"_s,
                  empresa, codCid))
            throw Error(u"Existe(m) fornecedor(es) vinculado(s) à essa cidade! Exclusão não"
                        " permitida!"_s);
        if (usada(db, u"SELECT 1 FROM TCLIENTES WHERE COD_EMP = ? AND CIDADE = ? LIMIT 1"_s,
                  empresa, codCid))
            throw Error(u"Existe(m) cliente(s) vinculado(s) à essa cidade! Exclusão não"
                        " permitida!"_s);
        db.exec(u"DELETE FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"_s, {empresa, codCid});
        app::GravaLogTabelaObrigatorio(db, u"UF_frmCidades"_s, u"TCIDADES"_s, autor.nome,
                                       u"EXCLUIR"_s, db::DataHoraServidor(db), QString(), antes);
        tx.commit();
    });
}

// The upsert is keyed on the country code, so running it again adds no second row and sets the
// name back to the one in the list. Countries with other codes are left alone. The single
// transaction makes the whole list appear together.
void SemeiaPaises(db::Database &db)
{
    const QString sql = db.dialect().upsertSql(u"TPAISES"_s, {u"COD_PAIS"_s},
                                               {u"COD_PAIS"_s, u"NOME"_s});
    db::Transaction tx(db);
    for (const Pais &p : paises)
        db.exec(sql, {p.codigo, QString::fromUtf16(p.nome)});
    tx.commit();
}

} // namespace tarvo::admin
