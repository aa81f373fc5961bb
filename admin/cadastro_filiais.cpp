/*
 * Reads, checks, saves and deletes a company's branches in TDIVISAO, with their per-state rows in
 * TDIVISAO_FISCAL, and answers the lookups that go with them. One column table ties most text
 * members to their columns, and the read, the insert, the update and the width check all walk it.
 * A save runs in one retried transaction: right, old image, refusals, main row, per-state rows,
 * connection, then the audit row when an existing branch was altered. Refusals are thrown as
 * Error, so they leave before the commit. The document check, the duplicate notice and the
 * connection test return their outcome as a value instead.
 */
#include "admin/cadastro_filiais.h"

#include "admin/cadastro_empresa.h"
#include "admin/imagem_registro.h"
#include "framework/app/audit_log.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/validators.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace tarvo::admin {

using namespace Qt::StringLiterals;

namespace {

// Both texts go into the audit rows, and kTabela also names the table to number new branches from,
// so changing one affects more than a label.
const QString kRotina = u"UF_frmFiliais"_s;
const QString kTabela = u"TDIVISAO"_s;

// One text column: its name in TDIVISAO, the label used in the width refusal, the most characters
// it takes after trimming, and the record member that holds it.
struct Campo {
    const char16_t *coluna;
    const char16_t *rotulo;
    int largura;
    QString CadastroFilial::*membro;
};

// A text column added here is at once read, inserted, updated and checked for width. Numeric and
// optional columns are not in this table: they need a line in colunas and another in
// LeCadastroFilial.
const QList<Campo> &campos()
{
    using F = CadastroFilial;
    static const QList<Campo> c{
        {u"RAZAO_SOCIAL", u"Razão Social", 60, &F::razaoSocial},
        {u"NOME_FANTASIA", u"Nome Fantasia", 60, &F::nomeFantasia},
        {u"MATRIZ", u"Matriz", 1, &F::matriz},
        {u"MATRIZ_PADRAO", u"Matriz Padrão", 1, &F::matrizPadrao},
        {u"UF", u"UF", 2, &F::uf},
        {u"CNPJ", u"CNPJ/CPF", 14, &F::cnpj},
        {u"IE", u"I.E.", 20, &F::ie},
        {u"IE_ST", u"I.E S.T", 20, &F::ieSt},
        {u"UF_ST", u"U.F S.T", 2, &F::ufSt},
        {u"HAB_PIS_COFINS_POR_FILIAL", u"Habilita PIS/COFINS Por Filial", 1,
         &F::habPisCofinsPorFilial},
        {u"VALIDA_EXP_INDIRETA", u"Valida Exportação Indireta", 1, &F::validaExpIndireta},
        {u"FRANQUIA", u"Franquia", 1, &F::franquia},
        {u"CEP", u"CEP", 8, &F::cep},
        {u"ENDERECO", u"Endereço", 50, &F::endereco},
        {u"NUMERO", u"Número", 10, &F::numero},
        {u"COMPLEMENTO", u"Complemento", 50, &F::complemento},
        {u"BAIRRO", u"Bairro", 40, &F::bairro},
        {u"CIDADE", u"Cidade", 40, &F::cidade},
        {u"TELEFONES", u"Telefones", 30, &F::telefones},
        {u"CELULAR", u"Celular", 15, &F::celular},
        {u"FAX", u"Fax", 15, &F::fax},
        {u"EMAIL", u"E-mail", 80, &F::email},
        {u"SITE", u"Site", 80, &F::site},
        {u"OBS", u"Obs", 80, &F::obs},
        {u"INSCRICAO_MUNICIPAL", u"Inscrição Municipal", 20, &F::inscricaoMunicipal},
        {u"CONTADOR", u"E-mail do contador", 80, &F::contador},
        {u"REGIME_TRIB_ISSQN", u"Regime Tributário ISSQN", 2, &F::regimeTribIssqn},
        {u"IND_RAT_ISSQN", u"Indicador de Rateio ISSQN", 1, &F::indRatIssqn},
        {u"CONTRIBUINTE_ICMS", u"Contribuinte ICMS", 1, &F::contribuinteIcms},
        {u"VIRTUAL", u"Virtual", 1, &F::virtualFilial},
        {u"COD_CLI_SAP", u"Cliente", 10, &F::codCliSap},
        {u"COD_VEND_SAP", u"Vendedor", 10, &F::codVendSap},
        {u"FTP_SINCRON", u"Diretório depósito - Pedido de Reposição", 40, &F::ftpSincron},
        {u"COD_LSTPRC_REPOSICAO", u"Lista Preço", 10, &F::codLstprcReposicao},
        {u"COD_TIPO_OP", u"Tipo de Movimento", 10, &F::codTipoOp},
        {u"COD_CANAL", u"Canal de Distribuição", 10, &F::codCanal},
        {u"COD_PAGTO", u"Condição de Pagamento", 10, &F::codPagto},
        {u"COD_FORMA_PAGTO", u"Forma de Pagamento", 10, &F::codFormaPagto},
        {u"FRETE", u"Frete", 3, &F::frete},
        {u"COD_END_SAP", u"Cód.Endereço", 10, &F::codEndSap},
        {u"REG_APURACAO_SAP", u"Regime Apuração", 10, &F::regApuracaoSap},
        {u"COD_CENTRO_DISTRIB_FORN", u"Centro Fornecedor", 10, &F::codCentroDistribForn},
    };
    return c;
}

// Blank text is stored as NULL, not as an empty string. The null variant keeps the string type,
// and its toString() is empty, so the width check can use this same function.
QVariant texto(const QString &v)
{
    const QString t = v.trimmed();
    return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
}

// An empty optional becomes a typed NULL while a zero stays a zero, so a PIS rate of 0 remains
// distinct from a rate that was not given.
template <typename T> QVariant opcional(const std::optional<T> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<T>());
}

// Every column the register writes, with its value, in one order for insert and update.
QList<std::pair<QString, QVariant>> colunas(const CadastroFilial &f)
{
    QList<std::pair<QString, QVariant>> c;
    for (const Campo &k : campos())
        c.append({QString::fromUtf16(k.coluna), texto(f.*k.membro)});
    // recusaCampos has already required exactly seven digits, so the conversion cannot fail or
    // overflow here. Calling this without that check would turn bad text into 0.
    c.append({u"COD_CID_IBGE"_s, f.codCidIbge.trimmed().toInt()});
    c.append({u"ALIQ_PIS"_s, opcional(f.aliqPis)});
    c.append({u"ALIQ_COFINS"_s, opcional(f.aliqCofins)});
    c.append({u"TIPO_DATAFISCAL"_s, f.tipoDataFiscal});
    c.append({u"TIPO_ESTOQUE_SPED"_s, f.tipoEstoqueSped});
    c.append({u"FILIAL_MESTRE_ESTOQUE_SPED"_s, opcional(f.filialMestreEstoqueSped)});
    c.append({u"CRT"_s, opcional(f.crt)});
    c.append({u"CLI_FORN_ESTOQUE_SPED"_s, opcional(f.cliFornEstoqueSped)});
    c.append({u"COD_CFO"_s, opcional(f.codCfo)});
    c.append({u"INDICE_FIN_CPG_SAP"_s, opcional(f.indiceFinCpgSap)});
    return c;
}

// The branch row as text for the audit. The callers take an empty result to mean that the branch
// does not exist.
QString imagem(db::Database &db, int empresa, int codDiv)
{
    return ImagemRegistroTravado(db, u"SELECT * FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                                 {empresa, codDiv});
}

void exigeDireitoFiliais(db::Database &db, int empresa, const AutorCadastro &autor,
                         app::Direito d)
{
    const app::MenuRoutine r = DireitoCadastroFiliais();
    app::exigeDireito(db, empresa, autor.codUser, r.system, r.menu, r.item, d);
}

// Accepts ASCII digits only, and is true for an empty text, so a caller that needs a value must
// test the size as well.
bool soDigitos(const QString &t)
{
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

// These checks need no database. GravaFilial runs them first, so their message wins when several
// things are wrong.
void recusaCampos(const CadastroFilial &f)
{
    const QString ibge = f.codCidIbge.trimmed();
    // The length is tested too because soDigitos passes an empty text: "3550308" is accepted,
    // "355030" and "" are refused.
    if (ibge.size() != 7 || !soDigitos(ibge))
        throw Error(u"Código do IBGE deve ser preenchido corretamente"_s);
    // Only an absent rate is refused; a rate of 0 counts as filled in.
    if (f.habPisCofinsPorFilial == u"S"_s && !f.aliqPis)
        throw Error(u"Aliquota do PIS deve ser preenchida."_s);
    if (f.habPisCofinsPorFilial == u"S"_s && !f.aliqCofins)
        throw Error(u"Aliquota do COFINS deve ser preenchida."_s);
    if (f.matriz.trimmed().isEmpty())
        throw Error(u"Selecionar Matriz!"_s);
    if (f.matrizPadrao.trimmed().isEmpty())
        throw Error(u"Marcar Matriz padrão!"_s);
}

void recusaFiscal(const CadastroFilial &f)
{
    // The S.T. registration and its state go together: this test and the next refuse one without
    // the other, and both blank is accepted.
    if (!f.ieSt.trimmed().isEmpty() && f.ufSt.trimmed().isEmpty())
        throw Error(u"Quando informado a I.E S.T deve também ser informado a U.F referente!"_s);
    if (f.ieSt.trimmed().isEmpty() && !f.ufSt.trimmed().isEmpty())
        throw Error(u"Quando informado a UF S.T deve também ser informado a I.E referente!"_s);
    // Type 0 needs no master branch; any other type must name one.
    if (f.tipoEstoqueSped != 0 && !f.filialMestreEstoqueSped)
        throw Error(u"Quando informado tipo de estoque diferente de \"0- Item de propriedade do"
                    " informante e em seu poder\", deve ser informada a filial padrão de geração"
                    " do estoque!"_s);
    // Measures the trimmed text, which is what gets stored. A CNPJ still in its mask,
    // "12.345.678/0001-95", has 18 characters against a width of 14 and is refused, so masks must
    // be removed before the save.
    for (const Campo &c : campos())
        if (texto(f.*c.membro).toString().size() > c.largura)
            throw Error(u"O campo %1 aceita no máximo %2 caracteres."_s.arg(
                QString::fromUtf16(c.rotulo), QString::number(c.largura)));
    for (const DadoFiscalUF &d : f.dadosPorUF) {
        if (d.uf.trimmed().size() != 2)
            throw Error(u"Informe a UF dos dados por UF."_s);
        // The registration may be blank, since an empty text passes both tests, and
        // gravaDadosPorUF then stores NULL.
        if (d.ieSt.trimmed().size() > 20 || !soDigitos(d.ieSt.trimmed()))
            throw Error(u"O campo IE ST dos dados por UF aceita até 20 dígitos."_s);
    }
}

// The codes the lookups give must name the company's rows: a code typed past them is not saved.
void recusaCodigos(db::Database &db, int empresa, const CadastroFilial &f)
{
    // Runs for types 1 and 2, the two that tabelaParte knows. The optional is tested first because
    // the later operands dereference it. A party whose name is blank still counts as found.
    if (f.cliFornEstoqueSped && (f.tipoEstoqueSped == 1 || f.tipoEstoqueSped == 2) &&
        !NomeClienteOuFornecedor(db, empresa, f.tipoEstoqueSped, *f.cliFornEstoqueSped))
        throw Error(f.tipoEstoqueSped == 1
                        ? u"Cliente %1 não encontrado."_s.arg(*f.cliFornEstoqueSped)
                        : u"Fornecedor %1 não encontrado."_s.arg(*f.cliFornEstoqueSped));
    if (f.codCfo && db.scalar(u"SELECT COD_CFO FROM TCFO WHERE COD_EMP = ? AND COD_CFO = ?"_s,
                              {empresa, *f.codCfo})
                        .isNull())
        throw Error(u"CFOP %1 não encontrado."_s.arg(*f.codCfo));
}

// One default head office per company: the company's lock is taken before the look, so two
// workstations marking one each cannot both find none.
void recusaSegundaMatrizPadrao(db::Database &db, int empresa, const CadastroFilial &f)
{
    // A branch that is not marked as default cannot create a second one, so it neither takes the
    // lock nor runs the query.
    if (f.matrizPadrao != u"S"_s)
        return;
    db::lockCounter(db, u"TDIVISAO.MATRIZ_PADRAO"_s, QString::number(empresa));
    // The branch being saved is left out, so saving the present default again is not refused. A
    // new branch has no code yet and uses -1, because a comparison with NULL would match no row
    // and hide an existing default.
    const QVariant outra = db.scalar(u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? AND"
                                     " MATRIZ_PADRAO = 'S' AND COD_DIV <> ? LIMIT 1"_s,
                                     {empresa, f.codDiv.value_or(-1)});
    if (!outra.isNull())
        throw Error(u"Filial %1 foi selecionada como Matriz Padrão.\rApenas uma filial pode ser"
                    " marcada como Padrão.\rImpossível salvar registro."_s.arg(outra.toInt()));
}

void insere(db::Database &db, int empresa, int codDiv, const CadastroFilial &f, QDate hoje)
{
    // Names, markers and values grow in step, since the markers are bound by position. Only fixed
    // column names enter the SQL text; the record's contents go in as bound values.
    QStringList nomes{u"COD_EMP"_s, u"COD_DIV"_s, u"DT_CADASTRO"_s};
    QStringList marcas{u"?"_s, u"?"_s, u"?"_s};
    QVariantList valores{empresa, codDiv, hoje};
    for (const auto &[coluna, valor] : colunas(f)) {
        nomes << coluna;
        marcas << u"?"_s;
        valores << valor;
    }
    db.exec(u"INSERT INTO TDIVISAO (%1) VALUES (%2)"_s.arg(nomes.join(u", "_s),
                                                          marcas.join(u", "_s)),
            valores);
}

// Sets the alteration date and leaves DT_CADASTRO as the insert wrote it. Columns outside colunas,
// such as BD_SENHA, are not touched here.
void altera(db::Database &db, int empresa, int codDiv, const CadastroFilial &f, QDate hoje)
{
    QStringList sets{u"DT_ALTERACAO = ?"_s};
    QVariantList valores{hoje};
    for (const auto &[coluna, valor] : colunas(f)) {
        sets << coluna + u" = ?"_s;
        valores << valor;
    }
    // The keys come last because their markers stand in the WHERE, after those of the SET list.
    valores << empresa << codDiv;
    db.exec(u"UPDATE TDIVISAO SET %1 WHERE COD_EMP = ? AND COD_DIV = ?"_s.arg(sets.join(u", "_s)),
            valores);
}

// Replaces the whole set: a state taken out of the record disappears from the table, and an empty
// list clears it. It relies on the caller's transaction to keep the delete and the inserts
// together.
void gravaDadosPorUF(db::Database &db, int empresa, int codDiv, const CadastroFilial &f)
{
    db.exec(u"DELETE FROM TDIVISAO_FISCAL WHERE COD_EMP = ? AND COD_DIV = ?"_s, {empresa, codDiv});
    for (const DadoFiscalUF &d : f.dadosPorUF)
        db.exec(u"INSERT INTO TDIVISAO_FISCAL (COD_EMP, COD_DIV, UF, IE_ST) VALUES (?, ?, ?, ?)"_s,
                {empresa, codDiv, d.uf.trimmed().toUpper(), texto(d.ieSt)});
}

void gravaConexao(db::Database &db, int empresa, int codDiv, const CadastroFilial &f)
{
    // With no connection in the record, the stored connection columns stay as they are.
    if (!f.conexao)
        return;
    // Has to be read before GravaConexaoDaFilial runs, so that the old value is still there to put
    // back.
    const QVariant senhaGuardada =
        db.scalar(u"SELECT BD_SENHA FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                  {empresa, codDiv});
    app::GravaConexaoDaFilial(db, empresa, codDiv, *f.conexao);
    // An empty password means "keep the stored one", not "clear it". The raw column value is
    // written back, with no conversion on the way.
    if (f.conexao->senha.isEmpty())
        db.exec(u"UPDATE TDIVISAO SET BD_SENHA = ? WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {senhaGuardada, empresa, codDiv});
}

} // namespace

app::MenuRoutine DireitoCadastroFiliais()
{
    // The catalogue's own row: its (5, 2) belongs to another routine here.
    return {app::sistemaPrincipal(), 13, 3};
}

// Returns the stored branch with its per-state rows, or nullopt when the company has no such
// branch. The connection is not filled in here.
std::optional<CadastroFilial> LeCadastroFilial(db::Database &db, int empresa, int codDiv)
{
    QSqlQuery q = db.exec(u"SELECT * FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {empresa, codDiv});
    if (!q.next())
        return std::nullopt;
    CadastroFilial f;
    f.codDiv = codDiv;
    for (const Campo &c : campos())
        f.*c.membro = q.value(QString::fromUtf16(c.coluna)).toString().trimmed();
    const QVariant ibge = q.value(u"COD_CID_IBGE"_s);
    // A NULL code becomes an empty text rather than "0". recusaCampos refuses that, so such a
    // branch needs its code filled in before it can be saved again.
    f.codCidIbge = ibge.isNull() ? QString() : QString::number(ibge.toInt());
    // Keeps NULL apart from 0, the reverse of opcional. It reads from q's current row, so it must
    // be used before q.finish().
    const auto real = [&](const QString &c) {
        const QVariant v = q.value(c);
        return v.isNull() ? std::optional<double>() : std::optional<double>(v.toDouble());
    };
    f.aliqPis = real(u"ALIQ_PIS"_s);
    f.aliqCofins = real(u"ALIQ_COFINS"_s);
    f.indiceFinCpgSap = real(u"INDICE_FIN_CPG_SAP"_s);
    // NULL reads as 0 in this column and the next; for the stock type, 0 is the value that needs
    // no master branch.
    f.tipoDataFiscal = q.value(u"TIPO_DATAFISCAL"_s).toInt();
    f.tipoEstoqueSped = q.value(u"TIPO_ESTOQUE_SPED"_s).toInt();
    const QVariant mestre = q.value(u"FILIAL_MESTRE_ESTOQUE_SPED"_s);
    if (!mestre.isNull())
        f.filialMestreEstoqueSped = mestre.toInt();
    if (const QVariant crt = q.value(u"CRT"_s); !crt.isNull())
        f.crt = crt.toInt();
    if (const QVariant parte = q.value(u"CLI_FORN_ESTOQUE_SPED"_s); !parte.isNull())
        f.cliFornEstoqueSped = parte.toInt();
    if (const QVariant cfo = q.value(u"COD_CFO"_s); !cfo.isNull())
        f.codCfo = cfo.toInt();
    // Ends the first result before the second query starts on the same database; no column of q
    // can be read after this.
    q.finish();
    QSqlQuery u = db.exec(u"SELECT UF, IE_ST FROM TDIVISAO_FISCAL WHERE COD_EMP = ? AND"
                          " COD_DIV = ? ORDER BY UF"_s,
                          {empresa, codDiv});
    while (u.next())
        f.dadosPorUF.append({u.value(0).toString().trimmed(), u.value(1).toString().trimmed()});
    return f;
}

// Inserts when codDiv is empty and alters otherwise, returning the code in both cases.
int GravaFilial(db::Database &db, const CadastroFilial &f, int empresa, const AutorCadastro &autor)
{
    // Declared outside the lambda so that it outlives it. The body may run more than once, and
    // each run that reaches the write sets it afresh.
    int codDiv = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        exigeDireitoFiliais(db, empresa, autor,
                            f.codDiv ? app::Direito::Alterar : app::Direito::Incluir);
        // Taken before any write, since it is the "before" side of the audit row.
        const QString antes = f.codDiv ? imagem(db, empresa, *f.codDiv) : QString();
        // Without this, an UPDATE for a branch that no longer exists would match no row and pass
        // as a save.
        if (f.codDiv && antes.isEmpty())
            throw Error(u"Filial %1 não encontrada."_s.arg(*f.codDiv));
        recusaCampos(f);
        // The order decides which refusal is shown first. This check takes the company's lock, so
        // it follows the plain field checks, which can fail without it.
        recusaSegundaMatrizPadrao(db, empresa, f);
        recusaFiscal(f);
        recusaCodigos(db, empresa, f);
        // The date comes from the database server, so a workstation with a wrong clock does not
        // affect it.
        const QDate hoje = db::DataHoraServidor(db).date();
        if (f.codDiv) {
            codDiv = *f.codDiv;
            altera(db, empresa, codDiv, f, hoje);
        } else {
            codDiv = app::ProximoCodigoEmpresa(db, u"COD_DIV"_s, kTabela, empresa);
            insere(db, empresa, codDiv, f, hoje);
        }
        // Both steps follow the insert or update: gravaConexao updates the TDIVISAO row, which for
        // a new branch exists only from here on.
        gravaDadosPorUF(db, empresa, codDiv, f);
        gravaConexao(db, empresa, codDiv, f);
        // Only an alteration is logged; a new branch gets no audit row here. The second image is
        // read after gravaConexao, so it reflects the connection columns too.
        if (f.codDiv)
            app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, autor.nome, u"SALVAR"_s,
                                           db::DataHoraServidor(db), antes,
                                           imagem(db, empresa, codDiv));
        tx.commit();
    });
    return codDiv;
}

// Checks the right and that the branch exists, then deletes and logs in one transaction.
void ExcluiFilial(db::Database &db, int empresa, int codDiv, const AutorCadastro &autor)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        exigeDireitoFiliais(db, empresa, autor, app::Direito::Excluir);
        // Must come before the deletes, as afterwards there would be no row left to log.
        const QString antes = imagem(db, empresa, codDiv);
        if (antes.isEmpty())
            throw Error(u"Filial %1 não encontrada."_s.arg(codDiv));
        // The per-state rows go first, so none is left pointing at a deleted branch.
        db.exec(u"DELETE FROM TDIVISAO_FISCAL WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {empresa, codDiv});
        db.exec(u"DELETE FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s, {empresa, codDiv});
        app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, autor.nome, u"EXCLUIR"_s,
                                       db::DataHoraServidor(db), QString(), antes);
        tx.commit();
    });
}

// Tries the values as typed, without saving them. Any Error along the way becomes the one general
// failure message, so the caller gets no detail of the cause.
ResultadoTesteConexao TestaConexaoFilial(db::Database &db, int empresa, std::optional<int> codDiv,
                                         const app::ValoresConexaoFilial &valores)
{
    const ResultadoTesteConexao falha{false, u"Erro ao conectar com banco de dados!"_s};
    app::ValoresConexaoFilial v = valores;
    try {
        // An empty password on an existing branch stands for the stored one, as it does in
        // gravaConexao, so the test uses what a save would leave in place. It is filled into a
        // copy; the caller's values stay unchanged.
        if (v.senha.isEmpty() && codDiv)
            if (const auto guardada = app::ConexaoDaFilial(db, empresa, *codDiv))
                v.senha = guardada->password;
        const db::ConnectionSettings s = app::ConexaoDosValores(db, v);
        // SQLite by default creates a missing file when it opens one, so a mistyped path could
        // pass the test and leave an empty database behind.
        if (s.engine == db::Engine::Sqlite && !QFileInfo::exists(s.sqliteFile))
            return falha;
        const auto outra = db::Database::open(s, u"teste de conexão da filial"_s);
        // Runs a real query, so success means that the server answers and not just that the open
        // returned.
        outra->scalar(u"SELECT 1"_s);
    } catch (const Error &) {
        return falha;
    }
    return {true, u"Conexão com banco de dados efetuada com sucesso!"_s};
}

ConferenciaDocumentoFilial ConfereDocumentoFilial(const QString &documento)
{
    const QString d = documento.trimmed();
    // A blank document is accepted: the default result carries no message.
    if (d.isEmpty())
        return {};
    try {
        // The length picks the rule: 11 characters or fewer are checked as a CPF, 12 or more as a
        // CNPJ.
        if (d.size() > 11)
            return TF_controlbd::cgc(d) ? ConferenciaDocumentoFilial{}
                                        : ConferenciaDocumentoFilial{u"CNPJ inválido"_s, u"E"_s};
        return TF_controlbd::cpf(d) ? ConferenciaDocumentoFilial{}
                                    : ConferenciaDocumentoFilial{u"CPF inválido"_s, u"E"_s};
    } catch (const Error &) {
        // An Error from either check is turned into a result of its own, with "I" where an invalid
        // number has "E".
        return {u"CPF ou CNPJ fora de um tamanho válido!"_s, u"I"_s};
    }
}

// Only a notice: it returns a text, empty when there is nothing to report, and GravaFilial does
// not refuse on this ground.
QString AvisoCnpjDuplicadoFilial(db::Database &db, int empresa, std::optional<int> codDiv,
                                 const QString &cnpj)
{
    const QString d = cnpj.trimmed();
    // A blank document or fourteen zeros is not searched for, so branches that share one of these
    // draw no notice.
    if (d.isEmpty() || d == u"00000000000000"_s)
        return {};
    // Several matches give only the lowest code. As in the default head office check, -1 stands in
    // for a branch without a code, so that the comparison stays valid.
    QSqlQuery q = db.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND"
                          " CNPJ = ? AND COD_DIV <> ? ORDER BY COD_DIV LIMIT 1"_s,
                          {empresa, d, codDiv.value_or(-1)});
    if (!q.next())
        return {};
    return u"Encontrada filial com o mesmo CNPJ - Verifique: \rFilial :%1 %2"_s.arg(
        q.value(0).toString(), q.value(1).toString().trimmed());
}

QString CodigoIbgeDaCidade(db::Database &db, int empresa, const QString &cidade)
{
    // Matches the trimmed description exactly. When several cities share it, the lowest COD_CID
    // that has an IBGE code wins; no match gives an empty text.
    const QVariant codigo =
        db.scalar(u"SELECT COD_IBGE FROM TCIDADES WHERE COD_EMP = ? AND DESCRICAO = ? AND"
                  " COD_IBGE IS NOT NULL ORDER BY COD_CID LIMIT 1"_s,
                  {empresa, cidade.trimmed()});
    return codigo.isNull() ? QString() : QString::number(codigo.toLongLong());
}

namespace {

// The digits laid into a mask's zeros; nothing when the text is not exactly that many digits.
QString comMascara(const QString &texto, const QString &mascara)
{
    const QString t = texto.trimmed();
    // A text that does not fit comes back trimmed but otherwise as it was, so odd stored values
    // still show.
    if (t.size() != mascara.count(u'0') || !soDigitos(t))
        return t;
    QString r;
    qsizetype i = 0;
    // A zero in the mask takes the next digit and any other character is copied: "12345678000195"
    // becomes "12.345.678/0001-95". The count tested above keeps i within the text.
    for (QChar m : mascara)
        r += m == u'0' ? t[i++] : m;
    return r;
}

} // namespace

// Splits at 11 characters like ConfereDocumentoFilial. A text of 12 or 13 digits picks the CNPJ
// mask, does not fill it, and is returned without one.
QString DocumentoFilialComMascara(const QString &documento)
{
    return documento.trimmed().size() > 11 ? comMascara(documento, u"00.000.000/0000-00"_s)
                                           : comMascara(documento, u"000.000.000-00"_s);
}

QString IEFilialComMascara(const QString &ie)
{
    return comMascara(ie, u"000.000.000.000"_s);
}

namespace {

// Type 1 reads the customers, type 2 the suppliers; the table and columns are fixed here.
struct TabelaParte {
    QString tabela, codigo, nome;
};
// The two tables name their columns differently, so the queries are built from this answer. Any
// other type gives nullopt, which the search turns into an empty list and the name lookup into
// nullopt.
std::optional<TabelaParte> tabelaParte(int tipo)
{
    if (tipo == 1)
        return TabelaParte{u"TCLIENTES"_s, u"COD_CLI"_s, u"NOME_FANTASIA"_s};
    if (tipo == 2)
        return TabelaParte{u"TFORNECEDOR"_s, u"COD_FORN"_s, u"FANTASIA"_s};
    return std::nullopt;
}

} // namespace

QList<ClienteOuFornecedor> PesquisaClienteOuFornecedor(db::Database &db, int empresa, int tipo,
                                                 const QString &texto)
{
    QList<ClienteOuFornecedor> r;
    const auto t = tabelaParte(tipo);
    if (!t)
        return r;
    // The two format strings number their places differently: %1 is the code in the SELECT but the
    // name in the ORDER BY. COALESCE keeps parties without a name in play, since LIKE on NULL is
    // never true, and both sides are upper-cased so that case does not matter.
    QSqlQuery q =
        db.exec(u"SELECT %1, %2 FROM %3 WHERE COD_EMP = ? AND UPPER(COALESCE(%2, ''))"_s.arg(
                    t->codigo, t->nome, t->tabela) +
                    db::likeOperator() + u" ORDER BY %1, %2"_s.arg(t->nome, t->codigo),
                {empresa, db::likeContains(texto.trimmed().toUpper())});
    while (q.next())
        r.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return r;
}

std::optional<QString> NomeClienteOuFornecedor(db::Database &db, int empresa, int tipo, int codigo)
{
    const auto t = tabelaParte(tipo);
    if (!t)
        return std::nullopt;
    // COALESCE gives an unnamed party an empty text, while nullopt is kept for a missing row;
    // recusaCodigos depends on that difference.
    QSqlQuery q = db.exec(u"SELECT COALESCE(%1, '') FROM %2 WHERE COD_EMP = ? AND %3 = ?"_s.arg(
                              t->nome, t->tabela, t->codigo),
                          {empresa, codigo});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString().trimmed();
}

QList<CfopFilial> CfopsDaFilial(db::Database &db, int empresa)
{
    QList<CfopFilial> r;
    // COD_CFO is the key that the branch stores and recusaCodigos checks. COD_FISCAL only appears
    // in the label and sets the order.
    QSqlQuery q = db.exec(u"SELECT COD_CFO, COD_FISCAL, DESCRICAO FROM TCFO WHERE COD_EMP = ?"
                          " ORDER BY COD_FISCAL, COD_CFO"_s,
                          {empresa});
    while (q.next())
        r.append({q.value(0).toInt(),
                  q.value(1).toString().trimmed() + u" - "_s + q.value(2).toString().trimmed()});
    return r;
}

namespace {

// The query must select the code and then the description, and take the company as its one
// parameter. The label joins the two: "1" and "Venda" give "1 - Venda".
QList<OpcaoIntegracao> opcoes(db::Database &db, const QString &sql, int empresa)
{
    QList<OpcaoIntegracao> r;
    QSqlQuery q = db.exec(sql, {empresa});
    while (q.next())
        r.append({q.value(0).toString().trimmed(),
                  q.value(0).toString().trimmed() + u" - "_s + q.value(1).toString().trimmed()});
    return r;
}

} // namespace

// Fills four lists in the order of the array below and reports a failure in t.erro instead of
// throwing.
TabelasIntegracaoFilial AbreTabelasIntegracao(db::Database &db, int empresa)
{
    TabelasIntegracaoFilial t;
    const struct {
        QList<OpcaoIntegracao> TabelasIntegracaoFilial::*lista;
        QString sql;
        QString erro;
    } tabelas[] = {
        {&TabelasIntegracaoFilial::tiposMovimento,
         u"SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ? ORDER BY COD_TIPO_OP"_s,
         u"ERRO ao pesquisar Tipo de Movimento!\rMsg. Original: "_s},
        {&TabelasIntegracaoFilial::canais,
         u"SELECT COD_CANAL, DESCRICAO FROM VD_CANALDISTRIB WHERE COD_EMP = ? ORDER BY COD_CANAL"_s,
         u"ERRO ao pesquisar Canal de Distribuição!\rMsg. Original: "_s},
        {&TabelasIntegracaoFilial::condicoes,
         u"SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ? ORDER BY COD_PAGTO"_s,
         u"ERRO ao pesquisar Condição de Pagamento!\rMsg. Original: "_s},
        {&TabelasIntegracaoFilial::formas,
         u"SELECT COD_FORMA_PAGTO, DESCRICAO FROM TFORMAPAGTO WHERE COD_EMP = ? ORDER BY"
         " COD_FORMA_PAGTO"_s,
         u"ERRO ao pesquisar Forma de Pagamento - Integração!\rMsg. Original: "_s},
    };
    // Stops at the first failing table: the lists before it stay filled, while its own and the
    // later ones stay empty. The message is that table's prefix followed by the original error.
    for (const auto &tabela : tabelas) {
        try {
            t.*tabela.lista = opcoes(db, tabela.sql, empresa);
        } catch (const Error &e) {
            t.erro = tabela.erro + e.message();
            break;
        }
    }
    return t;
}

// Does not catch errors as AbreTabelasIntegracao does, so a failing query reaches the caller as an
// exception.
QList<OpcaoIntegracao> ListasPrecoDaFilial(db::Database &db, int empresa)
{
    return opcoes(db,
                  u"SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = ? ORDER BY"
                  " COD_LSTPRC"_s,
                  empresa);
}

} // namespace tarvo::admin
