/*
 * Searches, validates, saves and deletes the rows of ten small catalogue registers, driven by one
 * static table that gives each its SQL table, key, rights item, required fields and defaults.
 * SalvaCadastro checks the right, then prepares, validates, posts and audits the row in one
 * transaction; the first Recusa ends it before the post. Deletion first looks for products that
 * use the code. The functions ending in Antigo take their rights by routine name and write no
 * audit record. The dataset carries the state between calls: being in insert or edit decides the
 * right, the numbering and which checks run.
 */
#include "catalogue/side_registers.h"

#include "catalogue/packaging_register.h"
#include "catalogue/tdm_est2.h"
#include "framework/app/audit_log.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/schema.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"

namespace tarvo::catalogue {

namespace {

using Padroes = QList<QPair<QString, QVariant>>;

// Completes the opening given by the caller: "Marca está vinculada" becomes "Marca está vinculada
// à um ou mais produtos. Exclusão não permitida!".
QString emUso(const char *what)
{
    return QString::fromUtf8(what) +
           QStringLiteral(" à um ou mais produtos. Exclusão não permitida!");
}

// The lists of required fields and of labels are matched by position, so they must have the same
// order and length. colunasProduto names the CE_PRODUTOS columns that may hold this register's
// key; an empty list means that deletion is not checked against products.
CadastroInfo info(Cadastro cadastro, const char *classe, const char *unidade, const char *titulo,
                  const char *tabela, const char *chave, int item, QStringList colunasProduto,
                  QString mensagemEmUso, QStringList obrigatorios, QStringList rotulos,
                  Padroes padroes = {})
{
    CadastroInfo i;
    i.cadastro = cadastro;
    i.classe = QString::fromUtf8(classe);
    i.unidade = QString::fromUtf8(unidade);
    i.titulo = QString::fromUtf8(titulo);
    i.tabela = QString::fromUtf8(tabela);
    i.chave = QString::fromUtf8(chave);
    i.item = item;
    i.colunasProduto = std::move(colunasProduto);
    i.mensagemEmUso = std::move(mensagemEmUso);
    i.camposObrigatorios = std::move(obrigatorios);
    i.rotulosObrigatorios = std::move(rotulos);
    i.padroes = std::move(padroes);
    return i;
}

// The position of an entry must equal the numeric value of its Cadastro, because cadastroInfo
// indexes the list with it. A new register has to be added at the same place in both.
const QList<CadastroInfo> &tabela()
{
    const QString codigo = QStringLiteral("Código");
    const QString descricao = QStringLiteral("Descrição");
    const QString sim = QStringLiteral("S");
    const QString nao = QStringLiteral("N");
    // Built once, on the first call. The lambda captures the local texts by reference, which holds
    // because it runs at once and keeps none of them.
    static const QList<CadastroInfo> all = [&] {
        QList<CadastroInfo> t;
        t << info(Cadastro::Mercadoria, "TfrmMercadoria", "UF_frmMercadoria",
                  ":: Mercadorias ::", "CE_GRUPOS", "COD_GRUPO", 1, {QStringLiteral("GRUPO")},
                  emUso("Mercadoria está vinculada"),
                  {QStringLiteral("COD_GRUPO"), QStringLiteral("DESCRICAO")}, {codigo, descricao});
        t << info(Cadastro::Marcas, "TfrmMarcas", "UF_frmMarcas", ":: Marcas ::", "CE_MARCAS",
                  "COD_MARCAS", 2, {QStringLiteral("MARCA")}, emUso("Marca está vinculada"),
                  {QStringLiteral("DESCRICAO")}, {descricao});
        t << info(Cadastro::Classes, "TfrmClasses", "UF_frmClasses", ":: Classes ::", "CE_CLASSES",
                  "COD_CLASSES", 3, {QStringLiteral("CLASSE")}, emUso("Classe está vinculada"),
                  {QStringLiteral("DESCRICAO")}, {descricao},
                  {{QStringLiteral("IMP_LISTA"), sim},
                   {QStringLiteral("IMP_ETIQ"), nao},
                   {QStringLiteral("PERC_MAX_ACRES"), 0},
                   {QStringLiteral("HAB_FRETE_UF"), nao}});
        // Two product columns can hold a unit, so a unit found in either UNID or FATORUN cannot be
        // deleted.
        t << info(Cadastro::Unidades, "TfrmUnidades", "UF_frmUnidades",
                  ":: Unidades ::", "CE_UNIDADES", "COD_UNID", 8,
                  {QStringLiteral("UNID"), QStringLiteral("FATORUN")},
                  emUso("Unidade está vinculada"),
                  {QStringLiteral("COD_UNID"), QStringLiteral("DESCRICAO")}, {codigo, descricao});
        // Applies to the entry just added, so it must stay directly after it. Unit codes are typed
        // by the user: they are not numbered on insert, and they are searched as text.
        t.last().chaveDigitada = true;
        t << info(Cadastro::Fabricantes, "TfrmFabricantes", "UF_frmFabricantes",
                  ":: Fabricantes ::", "CE_FABRICANTE", "COD_FABRIC", 9,
                  {QStringLiteral("FABRICANTE")}, emUso("Fabricante está vinculada"),
                  {QStringLiteral("DESCRICAO"), QStringLiteral("HAB_PARA_COMPRAS")},
                  {descricao, QStringLiteral("Hab. Compras")},
                  {{QStringLiteral("HAB_PARA_COMPRAS"), sim},
                   {QStringLiteral("HAB_PARA_INTG_ACCERA"), nao},
                   {QStringLiteral("HAB_PARA_INTG_GENEXIS"), nao},
                   {QStringLiteral("HAB_INT_SELMI"), nao},
                   {QStringLiteral("HAB_PARA_INTG_NEOGRID"), nao},
                   {QStringLiteral("GERA_PEDIDO_EXCLUSIVO"), nao},
                   {QStringLiteral("PERC_DESC_FAB_EXCLUSIVO"), 0}});
        t << info(Cadastro::Tipos, "TfrmTipos", "UF_frmTipos", ":: Tipos ::", "CE_TIPOS",
                  "COD_TIPO", 10, {QStringLiteral("COD_TIPO")}, emUso("Tipo está vinculado"),
                  {QStringLiteral("COD_TIPO"), QStringLiteral("DESCRICAO")}, {codigo, descricao});
        t << info(Cadastro::SetorBalanca, "TfrmSetorBalanca", "UF_frmSetorBalanca",
                  ":: Setor Balança ::", "CE_LOCAL", "COD_LOCAL", 12, {QStringLiteral("LOCALIZA")},
                  emUso("Setor de balança está vinculado"), {}, {},
                  {{QStringLiteral("HAB_CAPTPESO_SEPAUT"), nao},
                   {QStringLiteral("HAB_CONF_PESO_ABAIXO_PE"), nao}});
        t << info(Cadastro::SetEstoque, "TfrmSetEstoque", "UF_frmSetEstoque",
                  ":: Setor Estoque ::", "CE_SETORESTOQUE", "COD_SET", 12,
                  {QStringLiteral("COD_SET")}, emUso("Setor de estoque está vinculado"),
                  {QStringLiteral("COD_SET")}, {codigo},
                  {{QStringLiteral("CONS_SEPARACAOCXAPAL"), nao},
                   {QStringLiteral("HAB_IMP_ETIQUETAS"), nao}});
        t << info(Cadastro::ClassificacaoSIF, "TfrmClassificacaoSIF", "UF_frmClassificacaoSIF",
                  ":: Classificação SIF/SISP ::", "CE_CLASSE_SIF", "COD_CLASSE_SIF", 9, {}, {}, {},
                  {}, {{QStringLiteral("ATIVO"), sim}});
        t << info(Cadastro::Embalagem, "TfrmEmbalagem", "UF_frmEmbalagem",
                  ":: Embalagem ::", "CE_EMBALAGEM", "COD_EMB", 11, {QStringLiteral("COD_EMB")},
                  emUso("Embalagem está vinculado"),
                  {QStringLiteral("COD_EMB"), QStringLiteral("DESCRICAO")}, {codigo, descricao});
        return t;
    }();
    return all;
}

// Spaces alone count as blank, but "0" does not, so a numeric field holding zero passes as filled
// in.
bool blank(const db::Field &field)
{
    return field.IsNull() || field.AsString().trimmed().isEmpty();
}

// Builds a refusal; a default constructed Recusa stands for acceptance. The field tells which one
// the message is about and may be empty, as it is when a deletion is refused.
Recusa recusa(const QString &mensagem, const QString &campo = QString(),
              const QString &tipo = QStringLiteral("I"))
{
    Recusa r;
    r.mensagem = mensagem;
    r.campo = campo;
    r.tipo = tipo;
    return r;
}

bool editing(const db::Dataset &rows)
{
    return rows.State() == db::DatasetState::Insert || rows.State() == db::DatasetState::Edit;
}

// Closes first, so that the statement and its values are replaced while no result is open. The
// values must follow the order of the question marks in the statement.
void openWith(db::Dataset &rows, const QString &sql, const QVariantList &values)
{
    rows.Close();
    rows.setSql(sql);
    rows.setParams(values);
    rows.Open();
}

// Only the SIF classification can be ordered by description, and then with the collation clause of
// the engine in use; the other registers are listed by key whatever the option.
QString orderColumn(const db::Dataset &rows, const CadastroInfo &i, OpcaoPesquisa opcao)
{
    if (i.cadastro == Cadastro::ClassificacaoSIF && opcao != OpcaoPesquisa::Codigo)
        return QStringLiteral("DESCRICAO") + db::textCollationClause(rows.database()->engine());
    return i.chave;
}

// An existing row keeps its key, since products may refer to it; only a new row of a register
// without typed keys gets the next number.
void atribuiCodigo(db::Dataset &rows, const CadastroInfo &i)
{
    if (rows.State() == db::DatasetState::Insert && !i.chaveDigitada)
        rows.FieldByName(i.chave).SetValue(app::ProximoCodigo(*rows.database(), i.chave, i.tabela));
}

} // namespace

// Returns a reference into the static table, valid for the whole run of the program.
const CadastroInfo &cadastroInfo(Cadastro cadastro)
{
    return tabela().at(int(cadastro));
}

QList<Cadastro> cadastros()
{
    QList<Cadastro> all;
    for (const CadastroInfo &i : tabela())
        all.append(i.cadastro);
    return all;
}

// The system name and the menu number are, together with the item of each register, what the
// rights check is asked with.
QString sistemaCadastros()
{
    return QStringLiteral("Estoques");
}

int menuCadastros()
{
    return 1;
}

// The reference belongs to dm and lasts no longer than it. The switch has no default, so a
// compiler that checks enum switches can point out a register left out here; such a value would
// get the packaging dataset.
db::Dataset &datasetCadastro(Tdm_est2 &dm, Cadastro cadastro)
{
    switch (cadastro) {
    case Cadastro::Mercadoria:
        return dm.adodtsGrupos;
    case Cadastro::Marcas:
        return dm.adodtsMarcas;
    case Cadastro::Classes:
        return dm.adodtsClasses;
    case Cadastro::Unidades:
        return dm.adodtsUnidades;
    case Cadastro::Fabricantes:
        return dm.adodtsFabricante;
    case Cadastro::Tipos:
        return dm.adodtsTipos;
    case Cadastro::SetorBalanca:
        return dm.adodtsSetBalanca;
    case Cadastro::SetEstoque:
        return dm.adodtsSetEstoque;
    case Cadastro::ClassificacaoSIF:
        return dm.adodtsClasseSIF;
    case Cadastro::Embalagem:
        break;
    }
    return dm.adodtsEmbalagem;
}

void PesquisaCadastro(db::Dataset &rows, Cadastro cadastro, OpcaoPesquisa opcao, bool semelhanca,
                      const QString &texto, int company)
{
    const CadastroInfo &i = cadastroInfo(cadastro);
    const db::Dialect &dialect = rows.database()->dialect();
    QString column = i.chave;
    if (opcao == OpcaoPesquisa::Descricao)
        column = QStringLiteral("DESCRICAO");
    else if (opcao == OpcaoPesquisa::Abreviacao)
        column = QStringLiteral("SETOR_ABREV");
    // Only the code of a numbered register is treated as a number; a typed unit code goes the text
    // way even when it looks like one.
    const bool numeric = opcao == OpcaoPesquisa::Codigo && !i.chaveDigitada;

    QString condition;
    QVariantList values;
    if (numeric && !semelhanca) {
        bool ok = false;
        const qlonglong code = texto.trimmed().toLongLong(&ok);
        // A text that is no whole number, such as "12a", gives a condition that is never true and
        // binds no value, so the search opens empty instead of failing on a conversion. " 12 " is
        // trimmed and finds code 12.
        condition = ok ? column + QStringLiteral(" = ?") : QStringLiteral("1 = 0");
        if (ok)
            values << code;
    } else {
        // Codes are searched as their text; case and accents never matter.
        const QString expr =
            numeric ? QStringLiteral("CAST(%1 AS VARCHAR(20))").arg(column) : column;
        // The same folding is applied to the column and to the value; folding only one side would
        // make equal texts differ.
        const QString value = dialect.foldExpression(QStringLiteral("?"));
        condition = dialect.foldExpression(expr) +
                    (semelhanca ? db::likeOperator(value) : QStringLiteral(" = ") + value);
        values << (semelhanca ? db::likeContains(texto) : texto);
    }
    // The company goes last because its question mark comes after the condition's. The condition
    // brings one value, or none when it is 1 = 0.
    values << company;
    openWith(rows,
             QStringLiteral("SELECT * FROM %1 WHERE %2 AND COD_EMP = ? ORDER BY %3")
                 .arg(i.tabela, condition, orderColumn(rows, i, opcao)),
             values);
}

// Opens the whole register of one company, with the same ordering rule as the search.
void AbreTodosCadastro(db::Dataset &rows, Cadastro cadastro, int company, OpcaoPesquisa opcao)
{
    const CadastroInfo &i = cadastroInfo(cadastro);
    openWith(rows,
             QStringLiteral("SELECT * FROM %1 WHERE COD_EMP = ? ORDER BY %2")
                 .arg(i.tabela, orderColumn(rows, i, opcao)),
             {company});
}

// Fills the current row and appends none, so the caller must have started the insert. The defaults
// are written over whatever those fields already hold.
void NovoRegistroCadastro(db::Dataset &rows, Cadastro cadastro, int company)
{
    rows.FieldByName(QStringLiteral("COD_EMP")).SetValue(company);
    for (const auto &[field, value] : cadastroInfo(cadastro).padroes)
        rows.FieldByName(field).SetValue(value);
}

// The code is compared without its outer blanks, while the message repeats it as typed: " KG " is
// refused when KG exists.
Recusa VerificaUnidadeDuplicada(db::Database &db, const QString &codigoDigitado)
{
    const QVariant found =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_UNIDADES WHERE COD_UNID = ?"),
                  {codigoDigitado.trimmed()});
    if (found.toInt() == 0)
        return {};
    return recusa(QStringLiteral("Já existe uma unidade cadastrada com o código ") +
                      codigoDigitado + QStringLiteral("!"),
                  QStringLiteral("COD_UNID"));
}

// Both flags must be exactly "S" to clash; "N", an empty value or any other text passes.
QString mensagemVasilhamesSimultaneos(const QString &exigeVasilhame, const QString &vasilhame)
{
    if (exigeVasilhame == QLatin1String("S") && vasilhame == QLatin1String("S"))
        return QStringLiteral("Não é permitido selecionar os parametros EXIGE VASILHAME e "
                              "VASILHAME de forma simultânea");
    return {};
}

// Counts the products whose container is a product sold in this unit, provided the stored unit is
// itself marked as a container. If product 7 names product 50 as its container and 50 is sold in
// CX, then CX is in use while its stored VASILHAME is 'S'. The flag is read from the table, so a
// change not yet written is not seen.
bool VasilhameEmUso(db::Database &db, int company, const QString &unidade)
{
    const QVariant count =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_PRODUTOS P WHERE P.COD_EMP = ? AND "
                                 "P.COD_PROD_VASILHAME IN (SELECT V.COD_PROD FROM CE_PRODUTOS V "
                                 "WHERE V.COD_EMP = ? AND V.UNID = ?) AND EXISTS (SELECT 1 FROM "
                                 "CE_UNIDADES U WHERE U.COD_EMP = ? AND U.COD_UNID = ? AND "
                                 "U.VASILHAME = 'S')"),
                  {company, company, unidade, company, unidade});
    return count.toInt() > 0;
}

QString mensagemVasilhameEmUso()
{
    return QStringLiteral("Não foi possível alterar o parâmetro, pois existem produtos "
                          "vinculados com esse vasilhame");
}

// Works in two rounds around the numbering: first the checks that need no code, then those and the
// stamps that run once the key is set. It changes the row but does not post it, and returns at the
// first refusal.
Recusa PreparaGravacao(db::Dataset &rows, Cadastro cadastro, const QString &apelidoUsuario)
{
    if (!editing(rows))
        throw Error(QStringLiteral("Nenhum registro em inclusão ou alteração."));
    const CadastroInfo &i = cadastroInfo(cadastro);
    db::Database &db = *rows.database();
    const auto field = [&rows](const char *name) -> db::Field & {
        return rows.FieldByName(QLatin1String(name));
    };
    const QString descricaoVazia = QStringLiteral("Descrição deve ser preenchido(a) !");

    switch (cadastro) {
    case Cadastro::SetorBalanca:
        if (blank(field("DESCRICAO")))
            return recusa(descricaoVazia, QStringLiteral("DESCRICAO"));
        break;
    case Cadastro::SetEstoque:
        if (blank(field("DESCRICAO")))
            return recusa(descricaoVazia, QStringLiteral("DESCRICAO"));
        if (blank(field("SETOR_ABREV")))
            return recusa(QStringLiteral("Abreviação do Setor deve ser preenchido(a) !"),
                          QStringLiteral("SETOR_ABREV"));
        break;
    case Cadastro::Unidades: {
        const QString contra = mensagemVasilhamesSimultaneos(field("EXIGE_VASILHAME").AsString(),
                                                             field("VASILHAME").AsString());
        if (!contra.isEmpty())
            return recusa(contra, QStringLiteral("VASILHAME"));
        // Asked only for a new unit: an edited one would find its own row and could never be
        // saved.
        if (rows.State() == db::DatasetState::Insert) {
            Recusa r = VerificaUnidadeDuplicada(db, field("COD_UNID").AsString());
            if (!r.aceita())
                return r;
        }
        break;
    }
    default:
        break;
    }

    // Comes after the first checks, so a row they refuse draws no number, and before the packaging
    // check below, which is given COD_EMB.
    atribuiCodigo(rows, i);

    switch (cadastro) {
    case Cadastro::Classes:
        // A blank percentage is stored as 0, the same value a new class starts with.
        if (blank(field("PERC_MAX_ACRES")))
            field("PERC_MAX_ACRES").SetValue(0);
        break;
    case Cadastro::Fabricantes:
        // The movement type is required only while the maker is marked for exclusive orders;
        // otherwise it may stay blank.
        if (field("GERA_PEDIDO_EXCLUSIVO").AsString() == QLatin1String("S") &&
            blank(field("COD_TIPOMOV_EXCLUSIVO")))
            return recusa(QStringLiteral("Preencher o tipo de movimento do fabricante exclusivo!"),
                          QStringLiteral("COD_TIPOMOV_EXCLUSIVO"));
        break;
    case Cadastro::ClassificacaoSIF: {
        // Uses the database server's clock, so the stamps do not depend on the clock of each
        // workstation. A new row gets the CAD pair and a changed one the ALT pair, which leaves
        // the record of who created it untouched.
        const QDateTime now = db.serverDateTime();
        if (rows.State() == db::DatasetState::Insert) {
            field("USUARIO_CAD").SetValue(apelidoUsuario);
            field("DATA_CAD").SetValue(now);
        } else {
            field("USUARIO_ALT").SetValue(apelidoUsuario);
            field("DATA_ALT").SetValue(now);
        }
        break;
    }
    case Cadastro::Embalagem: {
        // The range check receives the values still in the row, before they are posted, and its
        // refusal is passed on as it is.
        Recusa r = VerificaFaixaEmbalagem(db, field("COD_EMP").AsInteger(),
                                          field("COD_EMB").Value(), field("PESO_MIN").Value(),
                                          field("PESO_MAX").Value(), field("COD_PROD").Value());
        if (!r.aceita())
            return r;
        break;
    }
    default:
        break;
    }
    return {};
}

namespace {

// A text longer than its column is refused with the field named: one engine would cut it, the
// other fail on the write.
Recusa textosCabem(const db::Dataset &rows, Cadastro cadastro)
{
    // Walks through the fields of the dataset, not only the required ones, and stops at the first
    // that is too long. Columns without a known length and null fields are skipped; a text exactly
    // as long as its column is accepted.
    const CadastroInfo &i = cadastroInfo(cadastro);
    for (const QString &nome : rows.fieldNames()) {
        const std::optional<int> tamanho = db::columnLength(i.tabela, nome);
        const db::Field &f = rows.FieldByName(nome);
        if (!tamanho || f.IsNull() || f.AsString().size() <= *tamanho)
            continue;
        // The labels of the registers' own messages.
        const qsizetype n = i.camposObrigatorios.indexOf(nome);
        // A required field takes the label at its own position in the parallel list. Two others
        // have a label here, and the rest are shown under their column name.
        const QString rotulo = n >= 0 ? i.rotulosObrigatorios.value(n)
                               : nome == QLatin1String("DESCRICAO") ? QStringLiteral("Descrição")
                               : nome == QLatin1String("SETOR_ABREV")
                                   ? QStringLiteral("Abreviação do Setor")
                                   : nome;
        return recusa(QStringLiteral("O campo %1 aceita até %2 caracteres (informados %3).")
                          .arg(rotulo)
                          .arg(*tamanho)
                          .arg(f.AsString().size()),
                      nome);
    }
    return {};
}

} // namespace

// Must run after PreparaGravacao: for several registers the required list includes the key, which
// on a new row is filled in only there. Blank fields are reported one at a time in list order, and
// lengths are looked at only when none is blank.
Recusa CamposObrigatorios(const db::Dataset &rows, Cadastro cadastro)
{
    const CadastroInfo &i = cadastroInfo(cadastro);
    for (qsizetype n = 0; n < i.camposObrigatorios.size(); ++n) {
        if (blank(rows.FieldByName(i.camposObrigatorios.at(n))))
            return recusa(i.rotulosObrigatorios.value(n) +
                              QStringLiteral(" deve ser preenchido(a) !"),
                          i.camposObrigatorios.at(n));
    }
    return textosCabem(rows, cadastro);
}

// Builds the two images that the audit record compares, the row before the change and the row as
// it is now.
ImagensRegistro imagensAlteracao(const db::Dataset &rows)
{
    ImagensRegistro imagens;
    app::MontaImagemRegistro(rows, QStringLiteral("OV"), imagens.anterior);
    app::MontaImagemRegistro(rows, QStringLiteral("VA"), imagens.atual);
    return imagens;
}

// The record is filed under the unit name and the SQL table of the register. It writes through the
// caller's connection, so inside a transaction it stands or falls with the change it describes.
void GravaAuditoriaCadastro(db::Database &db, Cadastro cadastro, const QString &nomeUsuario,
                            const QString &acao, const ImagensRegistro &imagens)
{
    const CadastroInfo &i = cadastroInfo(cadastro);
    app::GravaLogTabela(db, i.unidade, i.tabela, nomeUsuario, acao, db.serverDateTime(),
                        imagens.anterior, imagens.atual);
}

Recusa SalvaCadastro(db::Dataset &rows, Cadastro cadastro, int company, int user,
                     const QString &nomeUsuario, const QString &apelidoUsuario)
{
    if (!editing(rows))
        throw Error(QStringLiteral("Nenhum registro em inclusão ou alteração."));
    // Kept in a variable because the state is needed again after Post, when the row is no longer
    // being inserted.
    const bool inserting = rows.State() == db::DatasetState::Insert;
    db::Database &db = *rows.database();
    app::exigeDireito(db, company, user, sistemaCadastros(), menuCadastros(),
                      cadastroInfo(cadastro).item,
                      inserting ? app::Direito::Incluir : app::Direito::Alterar);
    // Opened before the preparation so that numbering, post and audit share one transaction. A
    // refusal returns without reaching the commit.
    db::Transaction tx(db);
    Recusa r = PreparaGravacao(rows, cadastro, apelidoUsuario);
    if (r.aceita())
        r = CamposObrigatorios(rows, cadastro);
    if (!r.aceita())
        return r;
    // Taken before Post, while the row still holds its previous values beside the new ones.
    const ImagensRegistro imagens = imagensAlteracao(rows);
    rows.Post();
    // Only changes are audited here; a new row is saved without a record.
    if (!inserting)
        GravaAuditoriaCadastro(db, cadastro, nomeUsuario, QStringLiteral("SALVAR"), imagens);
    tx.commit();
    return {};
}

// Runs one count for each product column of the register and stops at the first that finds
// something. The column name comes from the static table, since a name cannot be bound as a
// parameter; the code itself is bound.
bool CadastroEmUso(db::Database &db, Cadastro cadastro, const QVariant &codigo)
{
    for (const QString &column : cadastroInfo(cadastro).colunasProduto) {
        const QVariant count = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM CE_PRODUTOS WHERE %1 = ?").arg(column), {codigo});
        if (count.toInt() > 0)
            return true;
    }
    return false;
}

Recusa VerificaExclusao(db::Dataset &rows, Cadastro cadastro)
{
    const CadastroInfo &i = cadastroInfo(cadastro);
    // With no product column to look in, or no current row to take a key from, there is nothing to
    // check and the answer is acceptance.
    if (i.colunasProduto.isEmpty() || rows.IsEmpty())
        return {};
    if (!CadastroEmUso(*rows.database(), cadastro, rows.FieldByName(i.chave).Value()))
        return {};
    // Type "E" instead of the usual "I", and no field, since the refusal concerns the whole
    // record.
    return recusa(i.mensagemEmUso, QString(), QStringLiteral("E"));
}

Recusa ExcluiCadastro(db::Dataset &rows, Cadastro cadastro, int company, int user,
                      const QString &nomeUsuario)
{
    // The use check comes before the rights check, so a record in use is refused with its message
    // whatever rights the user has.
    Recusa r = VerificaExclusao(rows, cadastro);
    if (!r.aceita())
        return r;
    db::Database &db = *rows.database();
    app::exigeDireito(db, company, user, sistemaCadastros(), menuCadastros(),
                      cadastroInfo(cadastro).item, app::Direito::Excluir);
    db::Transaction tx(db);
    ImagensRegistro imagens;
    // The image must be built before Delete, while the row can still be read. The previous image
    // stays empty, as nothing was changed.
    app::MontaImagemRegistro(rows, QStringLiteral("VA"), imagens.atual);
    rows.Delete();
    GravaAuditoriaCadastro(db, cadastro, nomeUsuario, QStringLiteral("EXCLUIR"), imagens);
    tx.commit();
    return {};
}

// Gives the routine name under which the older save and delete ask for rights. A register not
// named in the switch is checked as "Fabricantes", so one added to that path needs its own case
// here.
QString rotinaCadastroAntigo(Cadastro cadastro)
{
    switch (cadastro) {
    case Cadastro::Classes:
        return QStringLiteral("Classes");
    case Cadastro::Marcas:
        return QStringLiteral("Marcas");
    case Cadastro::Unidades:
        return QStringLiteral("Unidades");
    case Cadastro::Mercadoria:
        return QStringLiteral("Mercadoria");
    default:
        break;
    }
    return QStringLiteral("Fabricantes");
}

// Numbers within one company, whereas the numbering in atribuiCodigo is not given a company.
int ProximoCodigoEmpresa(db::Database &db, Cadastro cadastro, int company)
{
    const CadastroInfo &i = cadastroInfo(cadastro);
    return app::ProximoCodigoEmpresa(db, i.chave, i.tabela, company);
}

// The description is compared as given, without the folding used by the search, so whether "Azul"
// equals "AZUL" is left to the database's collation.
bool DescricaoCadastrada(db::Database &db, Cadastro cadastro, int company, const QString &descricao)
{
    const QVariant count =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COD_EMP = ? AND DESCRICAO = ?")
                      .arg(cadastroInfo(cadastro).tabela),
                  {company, descricao});
    return count.toInt() > 0;
}

// As with the routine names, a register without its own case gets the maker's text.
QString mensagemCadastroExistente(Cadastro cadastro)
{
    switch (cadastro) {
    case Cadastro::Classes:
        return QStringLiteral("Classe já cadastrada!");
    case Cadastro::Marcas:
        return QStringLiteral("Marca já cadastrada!");
    case Cadastro::Unidades:
        return QStringLiteral("Unidade já cadastrada!");
    case Cadastro::Mercadoria:
        return QStringLiteral("Grupo já cadastrado!");
    default:
        break;
    }
    return QStringLiteral("Fabricante já cadastrado!");
}

// Writes only the company, key, unit flags and description, and runs neither PreparaGravacao nor
// CamposObrigatorios. For a new unit the typed code must already be in the row, because nothing
// here fills it in.
Recusa SalvaCadastroAntigo(db::Dataset &rows, Cadastro cadastro, int company, int user,
                           const QString &descricao)
{
    if (!editing(rows))
        throw Error(QStringLiteral("Nenhum registro em inclusão ou alteração."));
    const CadastroInfo &i = cadastroInfo(cadastro);
    const bool inserting = rows.State() == db::DatasetState::Insert;
    db::Database &db = *rows.database();
    app::exigeDireitoRotina(db, company, user, sistemaCadastros(), rotinaCadastroAntigo(cadastro),
                            inserting ? app::Direito::Incluir : app::Direito::Alterar);
    db::Transaction tx(db);
    if (inserting) {
        // Checked only on insert; an edit that keeps its description would otherwise be refused
        // because of its own row.
        if (DescricaoCadastrada(db, cadastro, company, descricao))
            return recusa(mensagemCadastroExistente(cadastro), QStringLiteral("DESCRICAO"));
        rows.FieldByName(QStringLiteral("COD_EMP")).SetValue(company);
        if (!i.chaveDigitada)
            rows.FieldByName(i.chave).SetValue(ProximoCodigoEmpresa(db, cadastro, company));
        if (cadastro == Cadastro::Unidades) {
            for (const char *flag : {"EXIGE_VASILHAME", "VASILHAME"}) {
                db::Field &field = rows.FieldByName(QLatin1String(flag));
                // Only blank flags are set to "N", so a choice already made in the row is kept.
                if (blank(field))
                    field.SetValue(QStringLiteral("N"));
            }
        }
    }
    // Set for new and changed rows alike, so the argument replaces whatever description the row
    // held.
    rows.FieldByName(QStringLiteral("DESCRICAO")).SetValue(descricao);
    rows.Post();
    tx.commit();
    return {};
}

// Follows the same order as ExcluiCadastro, with the use check first and then the right, but asks
// for the right by routine name and leaves no audit record.
Recusa ExcluiCadastroAntigo(db::Dataset &rows, Cadastro cadastro, int company, int user)
{
    Recusa r = VerificaExclusao(rows, cadastro);
    if (!r.aceita())
        return r;
    db::Database &db = *rows.database();
    app::exigeDireitoRotina(db, company, user, sistemaCadastros(), rotinaCadastroAntigo(cadastro),
                            app::Direito::Excluir);
    db::Transaction tx(db);
    rows.Delete();
    tx.commit();
    return {};
}

} // namespace tarvo::catalogue
