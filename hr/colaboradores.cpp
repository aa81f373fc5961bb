/*
 * Validates, saves, loads, searches and deletes employees together with their histories,
 * experience notes and photo. Static column tables drive the work: the same lists give the width
 * checks, the SQL text and the order of the bound values. A save validates first, then writes the
 * employee row, histories, notes and photo in one retried transaction, and puts the caller's code
 * and notes back if it fails. A unique violation during the save is turned into the same refusal
 * the earlier check would have given. Loading fills the same maps, keyed by column name in
 * capitals, that saving reads.
 */
#include "hr/colaboradores.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::hr {

using namespace Qt::StringLiterals;

namespace {

// A column of a register: its name and, for text, its width (0: not text).
struct Coluna {
    // Names are spliced into SQL, so these tables hold fixed text and never user input.
    const char16_t *nome;
    int largura;
};

// RH_COLABORADORES, the columns the window edits (or the histories set).
constexpr Coluna kColunas[] = {
    {u"NUMERO_REGISTRO", 0}, {u"NOME", 60}, {u"CPF", 11}, {u"RG", 9}, {u"CTPS_NUMERO", 20},
    {u"CTPS_SERIE", 0}, {u"CTPS_UF", 2}, {u"CTPS_RURAL_NUMERO", 20}, {u"CTPS_RURAL_SERIE", 0},
    {u"CTPS_RURAL_UF", 2}, {u"TITULO_ELEITOR", 15}, {u"TITULO_ELEITOR_ZONA", 3}, {u"ATIVO", 1},
    {u"DATA_ADMISSAO", 0}, {u"DATA_DEMISSAO", 0}, {u"MOTIVO_DEMISSAO", 60}, {u"CARGO", 60},
    {u"COD_CARGO", 0}, {u"SETOR", 60}, {u"COD_SETOR", 0}, {u"SALARIO", 0},
    {u"HORA_TRABALHO", 5}, {u"HORA_TRABALHO_INICIO", 5}, {u"HORA_TRABALHO_TERMINO", 5},
    {u"HORA_INTERVALO", 5}, {u"FILIADO_SINDICATO", 60}, {u"BENEFICIOS", 60},
    {u"CARACTERISTICAS_COR", 40}, {u"CARACTERISTICAS_CABELO", 40},
    {u"CARACTERISTICAS_BARBA", 40}, {u"CARACTERISTICAS_BIGODE", 40},
    {u"CARACTERISTICAS_OLHOS", 40}, {u"CARACTERISTICAS_SINAIS", 40},
    {u"CARACTERISTICAS_ALTURA", 5}, {u"CARACTERISTICAS_PESO", 5}, {u"DATA_NASCIMENTO", 0},
    {u"NACIONALIDADE", 40}, {u"NATURALIDADE", 40}, {u"NATURALIDADE_CIDADE", 0},
    {u"NATURALIDADE_UF", 2}, {u"ESTADO_CIVIL", 20}, {u"NOME_CONJUGE", 60},
    {u"ESCOLARIDADE", 50}, {u"CADASTRO_MAE", 60}, {u"CADASTRO_PAI", 60},
    {u"CART_HABILITACAO", 20}, {u"CERT_MILITAR", 20}, {u"CERT_MILITAR_SERIE", 2},
    {u"CERT_MILITAR_CATEG", 2}, {u"RESIDENCIA", 1}, {u"FGTS_OPTANTE", 1},
    {u"FGTS_DATA_OPCAO", 0}, {u"FGTS_DATA_RETRATACAO", 0}, {u"FGTS_BANCO", 40},
    {u"ESTRANGEIRO_CARTEIRA", 20}, {u"ESTRANGEIRO_REGISTRO_NUMERO", 20},
    {u"ESTRANGEIRO_CASADOCOMBRA", 1}, {u"ESTRANGEIRO_NOME_CONJUGE", 60},
    {u"ESTRANGEIRO_FILHOS", 1}, {u"ESTRANGEIRO_FILHO_NUMEROS", 0},
    {u"ESTRANGEIRO_DATA_CHEGADA", 0}, {u"ESTRANGEIRO_NATURALIZADO", 30},
    {u"ESTRANGEIRO_DECRETO", 20}, {u"INTEG_SOCIAL_DATA_CADASTRO", 0},
    {u"INTEG_SOCIAL_SOB_NUMERO", 20}, {u"INTEG_SOCIAL_DEP_BANCO", 40},
    {u"INTEG_SOCIAL_ENDERECO", 60}, {u"INTEG_SOCIAL_CODAG", 0}, {u"INTEG_SOCIAL_CODBANCO", 0},
    {u"INTEG_SOCIAL_ENDERECOAG", 60}, {u"INTEG_SOCIAL_OBS", 60},
};

// The histories' own columns (besides company, employee, number and stamps), in save order.
struct DescricaoHistorico {
    // Besides naming the table for loading, saving and deleting, an entry added here is picked up
    // by all three loops.
    const char16_t *tabela;
    std::initializer_list<Coluna> colunas;
};

// The order is part of the contract: TabelaHistorico indexes it with the Historico value, and
// entry i belongs to c.historicos[i]. Moving an entry would write one history's rows into
// another's table.
const DescricaoHistorico kHistoricosDesc[kHistoricos] = {
    {u"RH_FERIAS",
     {{u"DATA_FERIAS_INICIAL", 0}, {u"DATA_FERIAS_RETORNO", 0}, {u"DATA_REF_PERIODOINICIAL", 0},
      {u"DATA_REF_PERIODOFINAL", 0}}},
    {u"RH_CONTRIB_SIND",
     {{u"COD_GUIACONTRIB", 20}, {u"SINDICATO", 60}, {u"DATA_ALTERACAO_CONTRIB", 0}}},
    {u"RH_AFASTAMENTO",
     {{u"MOTIVO", 60}, {u"DATA_AFASTAMENTO", 0}, {u"DATA_ALTAAFASTAMENTO", 0},
      {u"REGISTRO_IMAGEM", 0}, {u"IMAGEM", 0}}},
    {u"RH_ALT_CARGO_SETOR",
     {{u"ALT_CARGO", 60}, {u"ALT_SETOR", 60}, {u"DATA_ALTERACAO_CARGO", 0}}},
    {u"RH_AJUSTE_SALARIAL",
     {{u"TIPO_ALT", 40}, {u"PERCENTUAL_ALT", 0}, {u"SALARIO", 0}, {u"MOTIVO_ALT", 60},
      {u"DATA_AJUSTE_SALARIAL", 0}, {u"CARGO_REF_SALARIO", 60}}},
    {u"RH_DOCUMENTOS", {{u"TIPO_DOC", 0}, {u"OBSERVACAO", 150}, {u"IMAGEM", 0}}},
};

// In the histories these stamps are taken from each row as given; gravaHistoricos sets none
// itself, so whoever adds or edits a row must fill them.
const Coluna kCarimbos[] = {{u"USU_CRIACAO", 60}, {u"DATA_CRIACAO", 0}, {u"USU_ALTERACAO", 60},
                            {u"DATA_ALTERACAO", 0}};

QString nome(const Coluna &c)
{
    return QString::fromUtf16(c.nome);
}

// A value as it is bound: a blank text is stored as null.
QVariant valor(const LinhaRH &linha, const QString &coluna)
{
    // A column missing from the map also yields a null value. Texts that are not blank are bound
    // as they are, with outer spaces kept.
    const QVariant v = linha.value(coluna);
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return {};
    return v;
}

// A template because the employee columns are an array and the history columns an
// initializer_list. Columns of width 0 are skipped.
template <typename Colunas>
void exigeLarguras(const LinhaRH &linha, const Colunas &colunas)
{
    for (const Coluna &c : colunas)
        if (c.largura > 0)
            exigeTamanho(nome(c), linha.value(nome(c)).toString(), c.largura);
}

QDateTime dataDe(const LinhaRH &l, const QString &coluna)
{
    return l.value(coluna).toDateTime();
}

// A missing, null or unreadable value gives an invalid date and so counts as empty.
bool dataVazia(const LinhaRH &l, const QString &coluna)
{
    return !dataDe(l, coluna).isValid();
}

// Returns the first failure only, with the message for the user and the column to correct; an
// empty refusal means accepted. The order of the tests is the order in which the user meets the
// messages.
RecusaRH validaDados(const LinhaRH &c, const QString &a)
{
    struct Exigido {
        const char16_t *coluna;
        const char16_t *texto;
    };
    static const Exigido primeiros[] = {
        {u"NUMERO_REGISTRO", u", informe o Número do Registro do Colaborador."},
        {u"NOME", u", informe o nome do Colaborador."},
        {u"CPF", u", informe o CPF."},
        {u"RG", u", informe o RG."},
    };
    for (const Exigido &e : primeiros)
        if (vazio(c, QString::fromUtf16(e.coluna)))
            return {a + QString::fromUtf16(e.texto), QString::fromUtf16(e.coluna)};
    // Either work card is enough, but each one that has a number also needs its own series and
    // state. With both filled in, both are checked in full.
    const bool urbana = !vazio(c, u"CTPS_NUMERO"_s);
    const bool rural = !vazio(c, u"CTPS_RURAL_NUMERO"_s);
    if (!urbana && !rural)
        return {a + u", informe o C.T.P.S ou C.T.P.S (Rural)."_s, u"CTPS_NUMERO"_s};
    if (urbana && vazio(c, u"CTPS_SERIE"_s))
        return {a + u", informe a série referente ao C.T.P.S preenchido."_s, u"CTPS_SERIE"_s};
    if (urbana && vazio(c, u"CTPS_UF"_s))
        return {a + u" informe o UF referente ao C.T.P.S preenchido."_s, u"CTPS_UF"_s};
    if (rural && vazio(c, u"CTPS_RURAL_SERIE"_s))
        return {a + u", informe a série referente ao C.T.P.S (Rural) preenchido."_s,
                u"CTPS_RURAL_SERIE"_s};
    if (rural && vazio(c, u"CTPS_RURAL_UF"_s))
        return {a + u" informe o UF referente ao C.T.P.S (Rural) preenchido."_s,
                u"CTPS_RURAL_UF"_s};
    // Refused only when both are empty; a position without a sector, or the reverse, passes.
    if (vazio(c, u"CARGO"_s) && vazio(c, u"SETOR"_s))
        return {a + u", informe o Cargo e Setor."_s, u"CARGO"_s, u"Cargo e Setor"_s};
    if (vazio(c, u"SALARIO"_s))
        return {a + u", informe o salário do Colaborador."_s, u"SALARIO"_s, u"Salários"_s};
    return {};
}

// Each pair of dates is compared only when its later date is filled in, and equal dates pass. A
// null afastamento skips the leave check.
RecusaRH validaDatas(const LinhaRH &c, const LinhaRH *afastamento)
{
    if (!dataVazia(c, u"DATA_DEMISSAO"_s)) {
        // An empty admission date sorts before any valid one and passes this comparison, which is
        // why the next test asks for it separately.
        if (dataDe(c, u"DATA_ADMISSAO"_s) > dataDe(c, u"DATA_DEMISSAO"_s))
            return {u"Validar data. \rData de Demissão menor que a data de Admissão."_s,
                    u"DATA_DEMISSAO"_s};
        if (dataVazia(c, u"DATA_ADMISSAO"_s))
            return {u"Validar data. \rData de Admissão não cadastrada."_s, u"DATA_ADMISSAO"_s};
    }
    // The dates matter only for an employee marked "S"; for others a leftover retraction date is
    // ignored.
    if (textoDe(c, u"FGTS_OPTANTE"_s) == u"S"_s && !dataVazia(c, u"FGTS_DATA_RETRATACAO"_s)) {
        if (dataDe(c, u"FGTS_DATA_OPCAO"_s) > dataDe(c, u"FGTS_DATA_RETRATACAO"_s))
            return {u"Validar data FGTS. \rData da retratação menor que a data da opção."_s,
                    u"FGTS_DATA_OPCAO"_s, u"FGTS"_s};
        if (dataVazia(c, u"FGTS_DATA_OPCAO"_s))
            return {u"Validar data FGTS. \rData da opção não cadastrada."_s,
                    u"FGTS_DATA_OPCAO"_s, u"FGTS"_s};
    }
    if (afastamento && !dataVazia(*afastamento, u"DATA_ALTAAFASTAMENTO"_s) &&
        dataDe(*afastamento, u"DATA_AFASTAMENTO"_s) >
            dataDe(*afastamento, u"DATA_ALTAAFASTAMENTO"_s))
        return {u"Validar data Afastamento. \rData de alta menor que a data de afastamento."_s,
                u"DATA_ALTAAFASTAMENTO"_s, u"Afastamento"_s};
    return {};
}

// Looks for another employee of the same company with this value. The employee's own code is
// excluded, so saving unchanged data does not collide with itself; a new employee passes 0. The
// column name is spliced into the SQL and must be a fixed name, while the value is bound.
bool outroComValor(db::Database &db, int empresa, int codigo, const QString &coluna,
                   const QVariant &v)
{
    QSqlQuery q = db.exec(u"SELECT 1 FROM RH_COLABORADORES WHERE COD_EMP = ? AND %1 = ?"
                          " AND COD_COLABORADOR <> ? LIMIT 1"_s.arg(coluna),
                          {empresa, v, codigo});
    return q.next();
}

// Shared by the check before the save and by the handling of a unique violation during it, so the
// user reads the same text either way.
RecusaRH mensagemRegistro()
{
    return {u"Número de Registro já cadastrado para outro Colaborador.\rInsira um novo Número de"
            " Registro."_s,
            u"NUMERO_REGISTRO"_s, {}, true};
}

RecusaRH mensagemCpf()
{
    return {u"Encontrado outro Colaborador com o mesmo CPF. \rPor gentileza, valide o CPF"
            " inserido. "_s,
            u"CPF"_s, {}, true};
}

RecusaRH validaUnicos(db::Database &db, int empresa, const ColaboradorRH &c)
{
    const QString registro = textoDe(c.campos, u"NUMERO_REGISTRO"_s);
    // The register number is compared as an integer, so "007" collides with a stored 7.
    if (outroComValor(db, empresa, c.codigo, u"NUMERO_REGISTRO"_s, registro.toInt()))
        return mensagemRegistro();
    if (outroComValor(db, empresa, c.codigo, u"CPF"_s, textoDe(c.campos, u"CPF"_s)))
        return mensagemCpf();
    return {};
}

// marcas(3) gives "?, ?, ?"; the count must equal the number of values bound.
QString marcas(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << u"?"_s;
    return m.join(u", "_s);
}

// Writes every column of kColunas, not just the changed ones. A column absent from c.campos is
// stored as null, so an update needs the complete set of fields, as CarregaColaborador returns it.
void gravaLinha(db::Database &db, const ColaboradorRH &c, const UsuarioRH &quem, bool novo)
{
    QStringList colunas;
    QVariantList valores;
    for (const Coluna &col : kColunas) {
        // Names and values grow in step; the markers are bound by position, so neither list may be
        // reordered alone.
        colunas << nome(col);
        valores << valor(c.campos, nome(col));
    }
    const QDateTime agora = db.serverDateTime();
    if (novo) {
        // The keys and creation stamps join the lists only for an insert. An update binds the keys
        // in its WHERE clause and leaves the creation stamps as they were.
        colunas << u"COD_EMP"_s << u"COD_COLABORADOR"_s << u"USU_CRIACAO"_s << u"DATA_CRIACAO"_s;
        valores << quem.empresa << c.codigo << quem.apelido << agora;
        db.exec(u"INSERT INTO RH_COLABORADORES (%1) VALUES (%2)"_s.arg(colunas.join(u", "_s),
                                                                      marcas(colunas.size())),
                valores);
        return;
    }
    QStringList sets;
    for (const QString &col : colunas)
        sets << col + u" = ?"_s;
    QSqlQuery q = db.exec(u"UPDATE RH_COLABORADORES SET %1, USU_ALTERACAO = ?, DATA_ALTERACAO = ?"
                          " WHERE COD_EMP = ? AND COD_COLABORADOR = ?"_s.arg(sets.join(u", "_s)),
                          valores + QVariantList{quem.apelido, agora, quem.empresa, c.codigo});
    // Thrown before the histories are touched, so a code that is not in this company cannot have
    // dependent rows replaced.
    if (q.numRowsAffected() == 0)
        throw Error(u"Colaborador %1 não encontrado nesta empresa."_s.arg(c.codigo));
}

// Every row of each history is written back: the employee's rows are replaced by the list.
void gravaHistoricos(db::Database &db, const ColaboradorRH &c, int empresa)
{
    // The lists in c must be complete: a stored row that is missing from its list is gone after
    // the save, and an empty list clears that history.
    for (const DescricaoHistorico &h : kHistoricosDesc) {
        const QString tabela = QString::fromUtf16(h.tabela);
        db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND COD_COLABORADOR = ?"_s.arg(tabela),
                {empresa, c.codigo});
        // The three key columns come first, then the history's own, then the stamps. For
        // RH_CONTRIB_SIND that makes 3 + 3 + 4 = 10 columns and markers.
        QStringList colunas{u"COD_EMP"_s, u"COD_COLABORADOR"_s, u"REGISTRO"_s};
        for (const Coluna &col : h.colunas)
            colunas << nome(col);
        for (const Coluna &col : kCarimbos)
            colunas << nome(col);
        const QString sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
            tabela, colunas.join(u", "_s), marcas(colunas.size()));
        // The entry's offset in the table is its history number, which selects the matching list
        // in c.
        const int i = static_cast<int>(&h - kHistoricosDesc);
        for (const LinhaRH &linha : c.historicos[i]) {
            // The row number comes from the row itself and is not assigned here, so rows must
            // arrive already numbered.
            QVariantList valores{empresa, c.codigo, linha.value(u"REGISTRO"_s).toInt()};
            // Starts at 3 because the company, employee and row number are already in valores.
            for (int k = 3; k < colunas.size(); ++k)
                valores << valor(linha, colunas[k]);
            db.exec(sql, valores);
        }
    }
}

// New notes are numbered after the employee's highest; stored notes are not sent again.
void gravaExperiencias(db::Database &db, ColaboradorRH &c, int empresa)
{
    // The highest number is taken from the list, not from the table, so c.experiencias must hold
    // the stored notes too. With notes 1, 2 and 5 loaded, two new ones become 6 and 7.
    int ultimo = 0;
    for (const NotaExperiencia &n : c.experiencias)
        ultimo = std::max(ultimo, n.codMsg);
    for (NotaExperiencia &n : c.experiencias) {
        // A number above 0 marks a note as stored. Changing or removing such a note in the list
        // has no effect on its row.
        if (n.codMsg > 0)
            continue;
        exigeTamanho(u"MSG"_s, n.msg, 2000);
        exigeTamanho(u"USUARIO"_s, n.usuario, 60);
        // The number is written into the caller's note, which is why a failed attempt has to be
        // undone with restauraNotas.
        n.codMsg = ++ultimo;
        db.exec(u"INSERT INTO RH_EXPERIENCIAS (COD_EMP, COD_COLABORADOR, COD_MSG, DATAHORA, MSG,"
                " USUARIO) VALUES (?, ?, ?, ?, ?, ?)"_s,
                {empresa, c.codigo, n.codMsg, n.dataHora, n.msg, n.usuario});
    }
}

void gravaFoto(db::Database &db, const ColaboradorRH &c, int empresa)
{
    // Three cases: an unset photo leaves the stored one alone, an empty one deletes it, and one
    // with data replaces it.
    if (!c.foto)
        return;
    try {
        db.exec(u"DELETE FROM RH_COLABORADORES_IMAGENS WHERE COD_EMP = ? AND COD_COLABORADOR = ?"_s,
                {empresa, c.codigo});
        if (!c.foto->isEmpty())
            db.exec(u"INSERT INTO RH_COLABORADORES_IMAGENS (COD_EMP, COD_COLABORADOR, COD_IMAGEM,"
                    " IMAGEM) VALUES (?, ?, 1, ?)"_s,
                    {empresa, c.codigo, *c.foto});
    } catch (const std::exception &e) {
        // A transient conflict must leave unchanged, so that the retry around the transaction can
        // still recognise it. Wrapped in an Error it would look like a final failure.
        if (db::isTransientConflict(e))
            throw;
        throw Error(u"Erro ao salvar imagem do Colaborardo! Msg.Original: "_s +
                    db::originalMessage(e));
    }
}

// Notes carry the numbers the save gave them only once the save committed.
void restauraNotas(ColaboradorRH &c, const QList<NotaExperiencia> &notas)
{
    // Without this a note numbered by a rolled-back attempt would pass for stored, and
    // gravaExperiencias would skip it on the next one.
    c.experiencias = notas;
}

} // namespace

// The value is used directly as an index, so it must be one of the kHistoricos histories.
QString TabelaHistorico(Historico h)
{
    return QString::fromUtf16(kHistoricosDesc[static_cast<int>(h)].tabela);
}

// The same columns, in the same order, that a save writes.
QStringList ColunasColaborador()
{
    QStringList out;
    for (const Coluna &c : kColunas)
        out << nome(c);
    return out;
}

RecusaRH ValidaColaborador(db::Database &db, int empresa, ColaboradorRH &c,
                           const LinhaRH *afastamentoAtual, const QString &apelido)
{
    // The checks on the data in hand run first; the database is queried only once they have
    // passed. Each step runs only if the previous one accepted.
    RecusaRH r = validaDados(c.campos, apelido);
    if (r.aceita())
        r = validaDatas(c.campos, afastamentoAtual);
    if (r.aceita())
        r = validaUnicos(db, empresa, c);
    if (!r.aceita())
        return r;
    QString cpf = textoDe(c.campos, u"CPF"_s);
    // Punctuation is removed so that the column holds only the 11 characters: a CPF typed with two
    // dots and a dash has 14 and shrinks to 11.
    for (QChar ch : {u'.', u'-', u'/', u'\\', u','})
        cpf.remove(ch);
    if (cpf.size() != 11) {
        // The stripped text goes back into the fields even when it is refused, so the caller then
        // holds it without punctuation.
        c.campos[u"CPF"_s] = cpf;
        return {u"CPF inválido"_s, u"CPF"_s, {}, true};
    }
    c.campos[u"CPF"_s] = cpf;
    return {};
}

RecusaRH GravaColaborador(db::Database &db, ColaboradorRH &c, const UsuarioRH &quem,
                          const LinhaRH *afastamentoAtual)
{
    RecusaRH r = ValidaColaborador(db, quem.empresa, c, afastamentoAtual, quem.apelido);
    if (!r.aceita())
        return r;
    // Runs after the validation because the CPF column is 11 wide and a punctuated one would
    // exceed it.
    exigeLarguras(c.campos, kColunas);
    for (int i = 0; i < kHistoricos; ++i)
        for (const LinhaRH &linha : c.historicos[i]) {
            // Widths of all histories are checked before the transaction, so an overlong text in
            // the last list stops the save before anything is deleted or written.
            exigeLarguras(linha, kHistoricosDesc[i].colunas);
            exigeLarguras(linha, kCarimbos);
        }
    exigeTamanho(u"USU_CRIACAO"_s, quem.apelido, 60);
    // Decided once, since c.codigo changes inside the retried block.
    const bool novo = c.codigo == 0;
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaDepartamentoPessoal(), 1, 1,
                      novo ? app::Direito::Incluir : app::Direito::Alterar);
    // Code and notes are the two things the save alters in c; both are kept here to be put back
    // before each attempt and after a failure.
    const int original = c.codigo;
    const QList<NotaExperiencia> notas = c.experiencias;
    try {
        db::runWithRetries(db, [&] {
            c.codigo = original;
            restauraNotas(c, notas);
            db::Transaction tx(db);
            // The number is drawn within the transaction and drawn anew on each attempt.
            if (novo)
                c.codigo = app::ProximoCodigo(db, u"COD_COLABORADOR"_s, u"RH_COLABORADORES"_s);
            // The employee row goes first: it fails on an unknown code before any dependent row is
            // replaced. All four steps share one commit, so a failing photo also undoes the row,
            // histories and notes.
            gravaLinha(db, c, quem, novo);
            gravaHistoricos(db, c, quem.empresa);
            gravaExperiencias(db, c, quem.empresa);
            gravaFoto(db, c, quem.empresa);
            tx.commit();
        });
    } catch (const std::exception &e) {
        // A new employee goes back to code 0, so saving the same object again inserts it instead
        // of updating a row that was never committed.
        c.codigo = original;
        restauraNotas(c, notas);
        // Other errors go on to the caller; only a duplicate becomes a refusal the user can
        // correct.
        if (!db::isUniqueViolation(e))
            throw;
        // Another workstation took the number or the CPF since the check.
        const RecusaRH unico = validaUnicos(db, quem.empresa, c);
        // The violation does not say which value collided, so the check is run again to find out.
        // If it finds nothing, for instance because the other row has gone meanwhile, the register
        // number is named.
        return unico.aceita() ? mensagemRegistro() : unico;
    }
    return {};
}

namespace {

// Keys are put in capitals because every lookup uses capital column names, whatever case the
// driver reports.
LinhaRH linhaDe(const QSqlQuery &q)
{
    LinhaRH l;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        l.insert(rec.fieldName(i).toUpper(), q.value(i));
    return l;
}

} // namespace

// Returns nullopt when the company has no such employee. The photo is not read here; it has its
// own call, CarregaImagemColaborador, and a save with foto unset keeps the stored one.
std::optional<ColaboradorRH> CarregaColaborador(db::Database &db, int empresa, int codigo)
{
    QSqlQuery q = db.exec(
        u"SELECT * FROM RH_COLABORADORES WHERE COD_EMP = ? AND COD_COLABORADOR = ?"_s,
        {empresa, codigo});
    if (!q.next())
        return std::nullopt;
    ColaboradorRH c;
    c.codigo = codigo;
    c.campos = linhaDe(q);
    for (int i = 0; i < kHistoricos; ++i) {
        // All columns are read, including REGISTRO and the stamps, because gravaHistoricos deletes
        // these rows and writes them back from the maps.
        QSqlQuery h = db.exec(u"SELECT * FROM %1 WHERE COD_EMP = ? AND COD_COLABORADOR = ?"
                              " ORDER BY REGISTRO"_s.arg(QString::fromUtf16(kHistoricosDesc[i].tabela)),
                              {empresa, codigo});
        while (h.next())
            c.historicos[i] << linhaDe(h);
    }
    // Every stored note is loaded with its number, which gravaExperiencias needs to continue the
    // numbering.
    QSqlQuery n = db.exec(u"SELECT COD_MSG, DATAHORA, MSG, USUARIO FROM RH_EXPERIENCIAS WHERE"
                          " COD_EMP = ? AND COD_COLABORADOR = ? ORDER BY COD_MSG"_s,
                          {empresa, codigo});
    while (n.next())
        c.experiencias << NotaExperiencia{n.value(0).toInt(), n.value(1).toDateTime(),
                                          n.value(2).toString(), n.value(3).toString()};
    return c;
}

QByteArray CarregaImagemColaborador(db::Database &db, int empresa, int codigo)
{
    // gravaFoto stores the photo as image number 1. The result is empty both when there is no row
    // and when its image is null.
    QSqlQuery q = db.exec(u"SELECT IMAGEM FROM RH_COLABORADORES_IMAGENS WHERE COD_EMP = ? AND"
                          " COD_COLABORADOR = ? AND COD_IMAGEM = 1"_s,
                          {empresa, codigo});
    return q.next() ? q.value(0).toByteArray() : QByteArray();
}

ConsultaRH ConsultaColaboradores(int empresa, const QString &coluna, const QString &texto,
                                 bool semelhanca, bool todos)
{
    // The column ends up in the SQL text, so only two names are let through and anything else
    // falls back to NOME.
    const QString col = coluna == u"COD_COLABORADOR"_s || coluna == u"CPF"_s ? coluna : u"NOME"_s;
    QString sql = u"SELECT * FROM RH_COLABORADORES WHERE COD_EMP = ?"_s;
    QVariantList params{empresa};
    const QString t = texto.trimmed().toUpper();
    if (!todos && !t.isEmpty()) {
        // The code is cast to text so that parts of it can be matched, while the name and CPF are
        // compared in capitals like the search text.
        const QString expr = col == u"COD_COLABORADOR"_s
                                 ? u"CAST(COD_COLABORADOR AS VARCHAR(20))"_s
                                 : u"UPPER(%1)"_s.arg(col);
        sql += semelhanca ? u" AND "_s + expr + db::likeOperator() : u" AND "_s + expr + u" = ?"_s;
        params << (semelhanca ? QVariant(db::likeContains(t)) : QVariant(t));
    }
    // Sorting uses the column itself and not the cast, so code 9 comes before 10. The code also
    // settles the order of employees with the same name.
    sql += u" ORDER BY %1, COD_COLABORADOR"_s.arg(col);
    return {sql, params};
}

db::RowSet PesquisaColaboradores(db::Database &db, int empresa, const QString &coluna,
                                 const QString &texto, bool semelhanca, bool todos)
{
    // Runs exactly the statement ConsultaColaboradores hands out, so both show the same rows in
    // the same order.
    const ConsultaRH c = ConsultaColaboradores(empresa, coluna, texto, semelhanca, todos);
    QSqlQuery q = db.exec(c.sql, c.params);
    return db::RowSet::fromQuery(q);
}

QStringList EstadosRH(db::Database &db)
{
    QStringList out;
    // The states are shared by all companies, unlike the cities and banks below, which are
    // filtered by company.
    QSqlQuery q = db.exec(u"SELECT SIGLA FROM T_ESTADOS ORDER BY SIGLA"_s);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QList<CidadeRH> CidadesRH(db::Database &db, int empresa)
{
    QList<CidadeRH> out;
    // Cities may share a name, so the code fixes their order.
    QSqlQuery q = db.exec(u"SELECT COD_CID, DESCRICAO, UF FROM TCIDADES WHERE COD_EMP = ?"
                          " ORDER BY DESCRICAO, COD_CID"_s,
                          {empresa});
    while (q.next())
        out << CidadeRH{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
    return out;
}

QStringList BancosRH(db::Database &db, int empresa)
{
    QStringList out;
    QSqlQuery q = db.exec(u"SELECT NOME FROM CB_BANCOB WHERE COD_EMP = ? ORDER BY NOME"_s, {empresa});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Removes the employee with everything that belongs to it, or nothing at all if a step fails
// before the commit. Unlike an update, a code the company does not have raises no error here; the
// statements simply match no rows.
void ExcluiColaborador(db::Database &db, int codigo, const UsuarioRH &quem)
{
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaDepartamentoPessoal(), 1, 1,
                      app::Direito::Excluir);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        QStringList tabelas{u"RH_EXPERIENCIAS"_s, u"RH_COLABORADORES_IMAGENS"_s};
        for (const DescricaoHistorico &h : kHistoricosDesc)
            tabelas << QString::fromUtf16(h.tabela);
        // Dependent tables come before the employee row, so at no step do notes, photo or
        // histories refer to an employee already deleted.
        tabelas << u"RH_COLABORADORES"_s;
        for (const QString &t : tabelas)
            db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND COD_COLABORADOR = ?"_s.arg(t),
                    {quem.empresa, codigo});
        tx.commit();
    });
}

} // namespace tarvo::hr
