/*
 * Reads, checks, saves and deletes supplier records, together with the contacts and posts that
 * hang on them. Two column tables drive the width check, the INSERT, the UPDATE and the read, so a
 * plain field has one place that ties its column to its member. A save first runs the checks that
 * need no database, then, inside one retried transaction, checks the rights, takes the old image,
 * writes the supplier row, the contacts and the posts, and records the audit row of an alteration.
 * A deletion follows the same path with the child rows going first. The remaining functions are
 * lookups and warnings that write nothing, apart from the one that seeds the catalogue row of the
 * posts right.
 */
#include "admin/cadastro_fornecedores.h"

#include "admin/imagem_registro.h"
#include "framework/app/audit_log.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/number_text.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::admin {

using namespace Qt::StringLiterals;

namespace {

// Both names go to the audit row, and kTabela also to the numbering of new suppliers. The SQL
// texts below spell the table out themselves, so changing kTabela alone does not redirect them.
const QString kRotina = u"UF_frmFornecedores"_s;
const QString kTabela = u"TFORNECEDOR"_s;

struct CampoTexto {
    const char16_t *coluna;
    const char16_t *rotulo;
    int largura;
    QString CadastroFornecedor::*membro;
};

// A row added here is width-checked, saved and read back with no other change, provided the column
// exists in TFORNECEDOR. Columns that are derived or hold a code which may be absent (PESSOA,
// CIDADE, CPG) stay out and are handled by hand in gravaLinha.
const QList<CampoTexto> &camposTexto()
{
    using F = CadastroFornecedor;
    static const QList<CampoTexto> c{
        {u"RAZAO_SOCIAL", u"Razão Social", 50, &F::razaoSocial},
        {u"FANTASIA", u"Nome Fantasia", 40, &F::fantasia},
        {u"CNPJ", u"CPF/CNPJ", 14, &F::cnpj},
        {u"IE", u"RG/Inscrição Estadual", 18, &F::ie},
        {u"ENDERECO", u"Endereço", 50, &F::endereco},
        {u"NUMERO", u"Número", 10, &F::numero},
        {u"COMPLEMENTO", u"Complemento", 50, &F::complemento},
        {u"BAIRRO", u"Bairro", 40, &F::bairro},
        {u"UF", u"UF", 2, &F::uf},
        {u"CEP", u"CEP", 8, &F::cep},
        {u"TELEFONES", u"Telefones", 60, &F::telefones},
        {u"FAX", u"Fax", 15, &F::fax},
        {u"VENDEDOR", u"Vendedor", 30, &F::vendedor},
        {u"EMAIL", u"E-mail NF-e", 80, &F::email},
        {u"SITE", u"Site", 80, &F::site},
        {u"OBS", u"Obs.", 512, &F::obs},
        {u"ATIVO", u"Ativo", 1, &F::ativo},
        {u"ID_TIPO_ETIQ_RECEB_CODEBAR", u"Tipo Etiqueta Recebimento", 1,
         &F::idTipoEtiqRecebCodebar},
        {u"COD_INTCTB", u"Cód. Integração Contábil", 15, &F::codIntctb},
        {u"CONTRIBUINTE_ICMS", u"Contribuinte ICMS", 1, &F::contribuinteIcms},
        {u"ID_ESTRANGEIRO", u"Identificação Estrangeiro", 20, &F::idEstrangeiro},
    };
    return c;
}

// No width or range here: these values are written as they come, and of them
// ValidaFornecedorCadastro looks at the two stock-day limits alone.
struct CampoInteiro {
    const char16_t *coluna;
    std::optional<int> CadastroFornecedor::*membro;
};

const QList<CampoInteiro> &camposInteiros()
{
    using F = CadastroFornecedor;
    static const QList<CampoInteiro> c{
        {u"PERIODICIDADE_COMPRAS", &F::periodicidadeCompras},
        {u"PERIODICIDADE_PAR_IMPAR", &F::periodicidadeParImpar},
        {u"PERIODICIDADE_SEMANA", &F::periodicidadeSemana},
        {u"QTD_DIAS_EST_MIN", &F::qtdDiasEstMin},
        {u"QTD_DIAS_EST_MAX", &F::qtdDiasEstMax},
        {u"COD_CLI_AUX", &F::codCliAux},
        {u"CONTA_RESULTADO_RED", &F::contaResultadoRed},
        {u"RATEIO_CUSTO", &F::rateioCusto},
    };
    return c;
}

// Blank text becomes a NULL that still carries the string type, so "  " and "" are both stored as
// NULL and " abc " as "abc". LeCadastroFornecedor turns the NULL back into an empty string.
QVariant texto(const QString &t)
{
    const QString v = t.trimmed();
    return v.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v);
}

// An empty optional becomes NULL while a typed 0 stays 0; codigoOuNulo is the one that treats 0 as
// absent.
QVariant inteiro(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}

// For codes where 0 means nothing chosen: 0 and negatives are stored as NULL, so no row points at
// a code 0. Reading the NULL back with toInt() gives 0 again.
QVariant codigoOuNulo(int v)
{
    return v > 0 ? QVariant(v) : QVariant(QMetaType::fromType<int>());
}

// Keeps the digits in their order and drops the rest: "123.456-7" gives "1234567", and a text
// without digits gives an empty string.
QString digitos(const QString &t)
{
    QString d;
    for (QChar ch : t)
        if (ch.isDigit())
            d += ch;
    return d;
}

// The state "EX" marks a foreign supplier, for whom ValidaFornecedorCadastro neither requires nor
// checks the CPF/CNPJ and the state registration.
bool estrangeiro(const CadastroFornecedor &f)
{
    return f.uf.trimmed().toUpper() == u"EX";
}

// Builds a refusal for the first page with kind "I" unless told otherwise. The message must not be
// empty, since recusado() looks at nothing else.
RecusaCadastroFornecedor recusa(const QString &m, const QString &campo,
                                const QString &pagina = u"Fornecedor"_s,
                                const QString &tipo = u"I"_s)
{
    RecusaCadastroFornecedor r;
    r.mensagem = m;
    r.campo = campo;
    r.pagina = pagina;
    r.tipo = tipo;
    return r;
}

// The document's own check: length, then check digits.
RecusaCadastroFornecedor recusaDocumento(const CadastroFornecedor &f)
{
    const QString doc = digitos(f.cnpj);
    if (doc.size() != 11 && doc.size() != 14)
        return recusa(u"CNPJ ou CPF inválido"_s, u"CNPJ"_s, u"Fornecedor"_s, u"E"_s);
    // Only whether the kind is blank matters here. A thrown Error is turned into a blank too, so
    // an unreadable document and a wrong check digit end in the same refusal, worded by length: 14
    // digits say CNPJ, 11 say CPF.
    QString kind;
    try {
        kind = ValidaCPFCNPJ(doc);
    } catch (const Error &) {
        kind = u" "_s;
    }
    if (kind.trimmed().isEmpty())
        return recusa(doc.size() == 14 ? u"CNPJ inválido"_s : u"CPF inválido"_s, u"CNPJ"_s,
                      u"Fornecedor"_s, u"E"_s);
    return {};
}

// Derives the person type from the document instead of asking the caller: 1 to 11 digits give "F",
// 12 or more give "J". No digits at all also give "J", which is what a foreign supplier without a
// document is stored as.
QString pessoa(const CadastroFornecedor &f)
{
    const QString doc = digitos(f.cnpj);
    return !doc.isEmpty() && doc.size() < 12 ? u"F"_s : u"J"_s;
}

// The whole supplier row as text for the audit, an empty result meaning that the row does not
// exist. Contacts and posts are not in this image, so a change to them alone does not show in it.
QString imagem(db::Database &db, int empresa, int codForn)
{
    return ImagemRegistroTravado(
        db, u"SELECT * FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"_s, {empresa, codForn});
}

// Runs after the register's own checks and reports by exception, because a width refusal names no
// page or field to focus. It stops at the first text that is too long: the supplier's columns in
// table order, then the contacts, then the new posts.
void recusaLarguras(const CadastroFornecedor &f)
{
    for (const CampoTexto &c : camposTexto())
        if ((f.*c.membro).trimmed().size() > c.largura)
            throw Error(u"O campo %1 aceita no máximo %2 caracteres."_s.arg(
                QString::fromUtf16(c.rotulo), QString::number(c.largura)));
    for (const ContatoFornecedor &c : f.contatos)
        for (const auto &[valor, rotulo, largura] :
             {std::tuple{c.nome, u"Nome Vendedor"_s, 30}, {c.fone, u"Telefone"_s, 30},
              {c.email, u"E-mail"_s, 80}})
            if (valor.trimmed().size() > largura)
                throw Error(u"O campo %1 aceita no máximo %2 caracteres."_s.arg(
                    rotulo, QString::number(largura)));
    // Posts are measured untrimmed because gravaPosts stores them exactly as given.
    for (const QString &p : f.novosPosts)
        if (p.size() > 1000)
            throw Error(u"O campo Post aceita no máximo 1000 caracteres."_s);
}

void gravaLinha(db::Database &db, const CadastroFornecedor &f, int empresa, int codForn,
                bool novo, const AutorCadastro &autor)
{
    // Columns and values grow side by side and are matched by position, so every name added needs
    // its value added at the same step.
    QStringList colunas{u"PESSOA"_s, u"CIDADE"_s, u"CPG"_s};
    QVariantList valores{pessoa(f), codigoOuNulo(f.cidade), codigoOuNulo(f.cpg)};
    for (const CampoTexto &c : camposTexto()) {
        colunas << QString::fromUtf16(c.coluna);
        const QString v = (f.*c.membro).trimmed();
        const QString col = QString::fromUtf16(c.coluna);
        // CNPJ and CEP are reduced to digits, the form AvisoDocumentoDuplicado compares against.
        // The company name is stored in capitals, e-mail and site in lower case, and the other
        // texts keep their case.
        valores << (col == u"CNPJ" || col == u"CEP" ? texto(digitos(v))
                    : col == u"RAZAO_SOCIAL"       ? texto(v.toUpper())
                    : col == u"EMAIL" || col == u"SITE" ? texto(v.toLower())
                                                         : texto(v));
    }
    for (const CampoInteiro &c : camposInteiros()) {
        colunas << QString::fromUtf16(c.coluna);
        valores << inteiro(f.*c.membro);
    }
    // The date is the database server's, so a workstation with a wrong clock does not affect it.
    const QDate hoje = db::DataHoraServidor(db).date();
    if (novo) {
        colunas << u"COD_EMP"_s << u"COD_FORN"_s << u"DT_CADASTRO"_s << u"DT_ALTERACAO"_s;
        valores << empresa << codForn << hoje.toString(u"dd/MM/yy"_s)
                << hoje.toString(u"dd/MM/yy"_s);
        QStringList marcas;
        // One mark for each column collected above: three columns give "?, ?, ?".
        for (qsizetype i = 0; i < colunas.size(); ++i)
            marcas << u"?"_s;
        db.exec(u"INSERT INTO TFORNECEDOR (%1) VALUES (%2)"_s.arg(colunas.join(u", "_s),
                                                                 marcas.join(u", "_s)),
                valores);
        return;
    }
    // Deactivating an active supplier stamps who and when, once.
    const QString antes =
        db.scalar(u"SELECT ATIVO FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                  {empresa, codForn})
            .toString()
            .trimmed();
    // The stored value has to be read before the UPDATE, which overwrites it. Anything but "N", a
    // NULL included, counts as active. Saving a supplier that is already inactive keeps the first
    // stamp; reactivating does not clear it, and a later deactivation replaces it.
    if (antes != u"N" && f.ativo.trimmed() == u"N") {
        colunas << u"USUARIO_INATIVACAO"_s << u"DATA_INATIVACAO"_s;
        valores << autor.nome.left(40) << db::DataHoraServidor(db);
    }
    colunas << u"DT_ALTERACAO"_s;
    valores << hoje.toString(u"dd/MM/yyyy"_s);
    QStringList sets;
    for (const QString &c : colunas)
        sets << c + u" = ?"_s;
    // The key values are appended last because the WHERE marks come after all the SET marks.
    db.exec(u"UPDATE TFORNECEDOR SET %1 WHERE COD_EMP = ? AND COD_FORN = ?"_s.arg(
                sets.join(u", "_s)),
            valores + QVariantList{empresa, codForn});
}

// Makes the stored contacts equal to the list given: those missing from it are deleted, those with
// a code are updated, those without one are inserted. An empty list therefore removes every
// contact, so a caller must load the contacts before saving.
void gravaContatos(db::Database &db, const CadastroFornecedor &f, int empresa, int codForn)
{
    QVariantList mantidos;
    for (const ContatoFornecedor &c : f.contatos)
        if (c.codContato)
            mantidos << *c.codContato;
    QSqlQuery q = db.exec(u"SELECT COD_CONTATO FROM TFORNECEDOR_CONTATO WHERE COD_EMP = ? AND"
                          " COD_FORN = ?"_s,
                          {empresa, codForn});
    QVariantList removidos;
    // The code is compared both as the driver returns it and as an int, the type held in mantidos,
    // so that the driver's column type does not decide whether a contact counts as kept.
    while (q.next())
        if (!mantidos.contains(q.value(0)) && !mantidos.contains(q.value(0).toInt()))
            removidos << q.value(0).toInt();
    // The deletions come before the insertions, so a contact just added cannot be taken for one
    // that was left out.
    for (const QVariant &r : removidos)
        db.exec(u"DELETE FROM TFORNECEDOR_CONTATO WHERE COD_CONTATO = ? AND COD_EMP = ?"_s,
                {r, empresa});
    for (const ContatoFornecedor &c : f.contatos) {
        const QVariantList v{texto(c.nome.toUpper()), texto(c.fone), texto(c.email.toLower()),
                             codigoOuNulo(c.cpg)};
        if (c.codContato)
            db.exec(u"UPDATE TFORNECEDOR_CONTATO SET NOME = ?, FONE = ?, EMAIL = ?, CPG = ?"
                    " WHERE COD_CONTATO = ? AND COD_EMP = ? AND COD_FORN = ?"_s,
                    v + QVariantList{*c.codContato, empresa, codForn});
        else
            db.exec(u"INSERT INTO TFORNECEDOR_CONTATO (COD_EMP, COD_FORN, NOME, FONE, EMAIL,"
                    " CPG) VALUES (?, ?, ?, ?, ?, ?)"_s,
                    QVariantList{empresa, codForn} + v);
    }
}

// Every post of the supplier numbered again above the highest stored, newest first, as the
// register has always done; the new ones are the newest.
void gravaPosts(db::Database &db, const CadastroFornecedor &f, int empresa, int codForn,
                const AutorCadastro &autor)
{
    // Without new posts the stored numbers stay as they are.
    if (f.novosPosts.isEmpty())
        return;
    // Newest first, the order in which the old posts get their new numbers further down. The rows
    // are fetched through lockRows because the numbers read here are rewritten afterwards.
    QSqlQuery q = db::lockRows(db, u"SELECT COD_MSG FROM TFORNECEDOR_RELACIONAMENTO WHERE"
                                   " COD_EMP = ? AND COD_FORN = ? ORDER BY DATAHORA DESC,"
                                   " COD_MSG DESC"_s,
                               {empresa, codForn});
    QList<int> guardados;
    int maior = 0;
    while (q.next()) {
        guardados << q.value(0).toInt();
        maior = qMax(maior, q.value(0).toInt());
    }
    // Numbering starts above the highest stored number, so neither an insert nor a renumbering can
    // meet a number still in use. With no stored posts it starts at 1.
    int proximo = maior + 1;
    const QDateTime agora = db::DataHoraServidor(db);
    // The list is oldest first, so it is walked backwards. With posts 1, 2 and 3 stored and A, B
    // written in that order, B gets 4 and A gets 5. Each post's time is shifted by its index in
    // milliseconds, putting B one millisecond after A although both are saved together.
    for (qsizetype i = f.novosPosts.size() - 1; i >= 0; --i)
        db.exec(u"INSERT INTO TFORNECEDOR_RELACIONAMENTO (COD_EMP, COD_FORN, COD_MSG, USUARIO,"
                " DATAHORA, MSG) VALUES (?, ?, ?, ?, ?, ?)"_s,
                {empresa, codForn, proximo++, autor.codUser, agora.addMSecs(i),
                 f.novosPosts.at(i)});
    // Continuing that example, 3 becomes 6, 2 becomes 7 and 1 becomes 8. The times of the old
    // posts are untouched, so the view, which sorts by time first, keeps their order.
    for (int antigo : guardados)
        db.exec(u"UPDATE TFORNECEDOR_RELACIONAMENTO SET COD_MSG = ? WHERE COD_EMP = ? AND"
                " COD_FORN = ? AND COD_MSG = ?"_s,
                {proximo++, empresa, codForn, antigo});
}

// Returns nothing, so callers rely on a missing right leaving as an exception; the code after the
// call runs as if the right were there.
void exige(db::Database &db, const app::MenuRoutine &r, int empresa, const AutorCadastro &a,
           app::Direito d)
{
    app::exigeDireito(db, empresa, a.codUser, r.system, r.menu, r.item, d);
}

} // namespace

app::MenuRoutine DireitoCadastroFornecedores()
{
    // The catalogue's own "Fornecedores" row.
    return {app::sistemaPrincipal(), 1, 4};
}

app::MenuRoutine DireitoPostsFornecedor()
{
    // These numbers identify the right both where it is checked and where it is seeded.
    return {app::sistemaPrincipal(), 5, 9};
}

// Checks in a fixed order and returns the first message. The e-mail is optional, but when filled
// it is checked as one single address, unlike the supplier's own e-mail, which may be a list.
QString ValidaContatoFornecedor(const ContatoFornecedor &c)
{
    if (c.nome.trimmed().isEmpty())
        return u"Informe o Nome do Vendedor."_s;
    if (c.fone.trimmed().isEmpty())
        return u"Informe o Telefone."_s;
    if (!c.email.trimmed().isEmpty())
        if (const QString m = MotivoEmailInvalido(c.email.trimmed()); !m.isEmpty())
            return m;
    if (c.cpg <= 0)
        return u"Informe a Condição de Pagamento."_s;
    return {};
}

bool InscricaoFornecedorValida(const CadastroFornecedor &f)
{
    // A person's RG is taken as typed.
    if (f.uf.trimmed().isEmpty() || pessoa(f) != u"J")
        return true;
    // The registration is checked without punctuation and with the state in capitals, so "sp" and
    // "SP" are treated alike.
    return ValidaInscricaoEstadual(RetiraPontuacao(f.ie.trimmed()), f.uf.trimmed().toUpper());
}

QString ValidaEstoqueDias(std::optional<int> minimo, std::optional<int> maximo)
{
    // An empty limit counts as 0. Minimum 10 with maximum 5 is refused; 10 with 10 passes, and so
    // does 10 with no maximum.
    if (maximo.value_or(0) == 0 || maximo.value_or(0) >= minimo.value_or(0))
        return {};
    return u"Estoque máximo deve ser maior que estoque mínimo!"_s;
}

// Returns at the first refusal, so the order of the blocks is the order in which the user meets
// them. Nothing here touches the database, so the window can call it before the save, which runs
// it again.
RecusaCadastroFornecedor ValidaFornecedorCadastro(const CadastroFornecedor &f)
{
    if (f.razaoSocial.trimmed().isEmpty())
        return recusa(u"Informe a Razão Social"_s, u"RAZAO_SOCIAL"_s, u"Fornecedor"_s, u"E"_s);
    if (f.fantasia.trimmed().isEmpty())
        return recusa(u"Informe o Nome Fantasia"_s, u"FANTASIA"_s);
    if (f.cidade <= 0)
        return recusa(u"Escolha a Cidade"_s, u"CIDADE"_s);
    // The refusal points at the city field, not at a field of its own.
    if (f.uf.trimmed().isEmpty())
        return recusa(u"Informe o UF"_s, u"CIDADE"_s);
    if (!estrangeiro(f) && f.cnpj.trimmed().isEmpty())
        return recusa(u"Informe o CPF/CNPJ"_s, u"CNPJ"_s);
    if (!estrangeiro(f) && f.ie.trimmed().isEmpty())
        return recusa(u"Informe o RG/Inscrição Estadual"_s, u"IE"_s);
    if (f.endereco.trimmed().isEmpty())
        return recusa(u"Informe o Endereço"_s, u"ENDERECO"_s);
    if (f.cpg <= 0)
        return recusa(u"Informe a condição de pagamento"_s, u"CPG"_s, u"Comercial"_s);
    if (const QString m = ValidaEstoqueDias(f.qtdDiasEstMin, f.qtdDiasEstMax); !m.isEmpty())
        return recusa(m, u"QTD_DIAS_EST_MAX"_s, u"Comercial"_s);
    for (const ContatoFornecedor &c : f.contatos)
        if (const QString m = ValidaContatoFornecedor(c); !m.isEmpty())
            return recusa(m, u"CONTATOS"_s, u"Comercial"_s);
    if (!f.email.trimmed().isEmpty())
        for (const QString &e : f.email.split(u',', Qt::SkipEmptyParts))
            if (const QString m = MotivoEmailInvalido(e.trimmed()); !m.isEmpty())
                return recusa(m, u"EMAIL"_s, u"Comercial"_s, u"E"_s);
    if (!estrangeiro(f)) {
        if (RecusaCadastroFornecedor r = recusaDocumento(f); r.recusado())
            return r;
        // This must stay the last check: the question is then asked only when everything before it
        // has passed, and a "Sim" cannot hide another refusal. The window repeats the save with
        // ieInvalidaAceita set, which skips this check alone.
        if (!f.ieInvalidaAceita && !InscricaoFornecedorValida(f)) {
            RecusaCadastroFornecedor r =
                recusa(u"Inscrição estadual inválida! Deseja continuar?"_s, u"IE"_s);
            r.perguntaIE = true;
            return r;
        }
    }
    return {};
}

QString AvisoDocumentoDuplicado(db::Database &db, int empresa, const CadastroFornecedor &f)
{
    const QString doc = digitos(f.cnpj);
    if (doc.isEmpty() || doc == u"00000000000000")
        return {};
    // A new supplier has no code yet, and -1 then stands in so that no stored row is excluded; an
    // existing one leaves itself out. One match is enough for the warning.
    QSqlQuery q = db.exec(u"SELECT COD_FORN, RAZAO_SOCIAL FROM TFORNECEDOR WHERE COD_EMP = ? AND"
                          " CNPJ = ? AND COD_FORN <> ? LIMIT 1"_s,
                          {empresa, doc, f.codForn.value_or(-1)});
    if (!q.next())
        return {};
    return u"Encontrado fornecedor com o mesmo CNPJ - Verifique: \rFornecedor :"_s +
           q.value(0).toString() + u" "_s + q.value(1).toString().trimmed();
}

int GravaFornecedorCadastro(db::Database &db, const CadastroFornecedor &f, int empresa,
                            const AutorCadastro &autor)
{
    // The save cannot ask anything, so a registration that was not accepted becomes a plain
    // refusal without the question.
    if (const RecusaCadastroFornecedor r = ValidaFornecedorCadastro(f); r.recusado())
        throw Error(r.perguntaIE ? u"Inscrição estadual inválida!"_s : r.mensagem);
    recusaLarguras(f);
    int codForn = 0;
    // The block may run more than once. Everything it depends on is set afresh on each run: the
    // code is read or numbered again and the old image is taken again, so nothing is carried over
    // from a failed attempt.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        exige(db, DireitoCadastroFornecedores(), empresa, autor,
              f.codForn ? app::Direito::Alterar : app::Direito::Incluir);
        // Writing posts needs its own right on top of the one for the supplier, asked only when
        // there are posts to write.
        if (!f.novosPosts.isEmpty())
            exige(db, DireitoPostsFornecedor(), empresa, autor, app::Direito::Incluir);
        QString antes;
        if (f.codForn) {
            codForn = *f.codForn;
            // Taken before gravaLinha, since the audit row needs the values as they were. The
            // empty image also catches a supplier deleted since the window loaded it.
            antes = imagem(db, empresa, codForn);
            if (antes.isEmpty())
                throw Error(u"Fornecedor %1 não encontrado."_s.arg(codForn));
        } else {
            codForn = app::ProximoCodigo(db, u"COD_FORN"_s, kTabela);
        }
        gravaLinha(db, f, empresa, codForn, !f.codForn, autor);
        gravaContatos(db, f, empresa, codForn);
        gravaPosts(db, f, empresa, codForn, autor);
        // A new supplier leaves no audit row. The second image is read after the writes but before
        // the commit, so the audit row and the change stand or fall together.
        if (f.codForn)
            app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, autor.nome, u"SALVAR"_s,
                                           db::DataHoraServidor(db), antes,
                                           imagem(db, empresa, codForn));
        tx.commit();
    });
    return codForn;
}

void ExcluiFornecedorCadastro(db::Database &db, int empresa, int codForn,
                              const AutorCadastro &autor)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        exige(db, DireitoCadastroFornecedores(), empresa, autor, app::Direito::Excluir);
        // The image must be read while the row still exists; it is all the audit row will have of
        // the deleted supplier.
        const QString antes = imagem(db, empresa, codForn);
        if (antes.isEmpty())
            throw Error(u"Fornecedor %1 não encontrado."_s.arg(codForn));
        const QVariantList chave{empresa, codForn};
        // Contacts and posts go before the supplier they refer to, so no child row is left without
        // its parent at any step.
        db.exec(u"DELETE FROM TFORNECEDOR_CONTATO WHERE COD_EMP = ? AND COD_FORN = ?"_s, chave);
        db.exec(u"DELETE FROM TFORNECEDOR_RELACIONAMENTO WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                chave);
        db.exec(u"DELETE FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"_s, chave);
        app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, autor.nome, u"EXCLUIR"_s,
                                       db::DataHoraServidor(db), QString(), antes);
        tx.commit();
    });
}

std::optional<CadastroFornecedor> LeCadastroFornecedor(db::Database &db, int empresa, int codForn)
{
    QSqlQuery q = db.exec(u"SELECT * FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                          {empresa, codForn});
    if (!q.next())
        return std::nullopt;
    CadastroFornecedor f;
    f.codForn = codForn;
    const QSqlRecord r = q.record();
    // Columns are found by name, so the order in which SELECT * returns them does not matter.
    const auto v = [&](const QString &c) { return q.value(r.indexOf(c)); };
    for (const CampoTexto &c : camposTexto())
        f.*c.membro = v(QString::fromUtf16(c.coluna)).toString().trimmed();
    for (const CampoInteiro &c : camposInteiros()) {
        const QVariant x = v(QString::fromUtf16(c.coluna));
        // NULL has to be told apart from 0, because toInt() would give 0 for both.
        f.*c.membro = x.isNull() ? std::nullopt : std::optional<int>(x.toInt());
    }
    f.cidade = v(u"CIDADE"_s).toInt();
    f.cpg = v(u"CPG"_s).toInt();
    // The contacts come with their codes, which is what lets a later save update them instead of
    // inserting them again. Stored posts are not loaded; novosPosts stays empty and
    // TextoPostsFornecedor shows them.
    QSqlQuery c = db.exec(u"SELECT COD_CONTATO, NOME, FONE, EMAIL, CPG FROM TFORNECEDOR_CONTATO"
                          " WHERE COD_EMP = ? AND COD_FORN = ? ORDER BY NOME"_s,
                          {empresa, codForn});
    while (c.next())
        f.contatos.append({c.value(0).toInt(), c.value(1).toString().trimmed(),
                           c.value(2).toString().trimmed(), c.value(3).toString().trimmed(),
                           c.value(4).toInt()});
    return f;
}

QString TextoPostsFornecedor(db::Database &db, int empresa, int codForn)
{
    // The LEFT JOIN keeps posts whose user is no longer registered.
    QSqlQuery q = db.exec(u"SELECT R.DATAHORA, R.MSG, R.USUARIO, U.NOME FROM"
                          " TFORNECEDOR_RELACIONAMENTO R LEFT JOIN TUSUARIOS U ON"
                          " U.COD_EMPRESA = R.COD_EMP AND U.COD_USER = R.USUARIO WHERE"
                          " R.COD_EMP = ? AND R.COD_FORN = ? ORDER BY R.DATAHORA DESC,"
                          " R.COD_MSG DESC"_s,
                          {empresa, codForn});
    QStringList posts;
    while (q.next()) {
        // A post without a user code shows an empty author, without the " - ERP" suffix.
        const QString autor =
            q.value(2).toInt() > 0 ? q.value(3).toString().trimmed() + u" - ERP"_s : QString();
        posts << u"Criado por "_s + autor + u" em "_s +
                     q.value(0).toDateTime().toString(u"dd/MM/yyyy HH:mm"_s) + u"\r"_s +
                     q.value(1).toString();
    }
    return posts.join(u"\r"_s);
}

std::optional<int> PesquisaContaReduzida(db::Database &db, int empresa, const QString &digitosDados)
{
    // Anything but digits is ignored, so a text without digits searches as if nothing had been
    // typed.
    const QString d = digitos(digitosDados);
    QString sql = u"SELECT COD_REDUZIDO FROM TS_CONTARESULTADO WHERE COD_EMP = ? AND"
                  " COD_REDUZIDO IS NOT NULL"_s;
    QVariantList params{empresa};
    if (!d.isEmpty()) {
        // The code is compared as text to allow a search by its beginning. Typing "12" matches 12,
        // 120 and 1234, and the numeric order then returns 12, so an exact code wins over longer
        // ones.
        sql += u" AND CAST(COD_REDUZIDO AS VARCHAR(20))"_s + db::likeOperator();
        params << db::likeStartsWith(d);
    }
    sql += d.isEmpty() ? u" ORDER BY COD_CONTA LIMIT 1"_s : u" ORDER BY COD_REDUZIDO LIMIT 1"_s;
    const QVariant v = db.scalar(sql, params);
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

// Accounts without a reduced code are left out, since that code is what the supplier stores in
// CONTA_RESULTADO_RED.
QList<ContaResultadoFornecedor> ContasResultadoAnaliticas(db::Database &db, int empresa)
{
    QList<ContaResultadoFornecedor> r;
    QSqlQuery q = db.exec(u"SELECT COD_REDUZIDO, COD_CONTA, DESCRICAO FROM TS_CONTARESULTADO"
                          " WHERE COD_EMP = ? AND FLAG_SINTANALIT = 'A' AND COD_REDUZIDO IS NOT"
                          " NULL ORDER BY COD_CONTA"_s,
                          {empresa});
    while (q.next())
        r.append({q.value(0).toInt(), q.value(1).toString().trimmed(),
                  q.value(2).toString().trimmed()});
    return r;
}

void SemeiaDireitoPostsFornecedor(db::Database &db)
{
    // The row is built from the same function the save uses for its check, so the seeded right and
    // the checked one cannot drift apart.
    const app::MenuRoutine r = DireitoPostsFornecedor();
    app::gravaLinhasCatalogo(db, {{r.system, r.menu, r.item, u"Posts de Fornecedores"_s, {}, {}, false}},
                             app::ColunasClasse::Deixa);
}

} // namespace tarvo::admin
