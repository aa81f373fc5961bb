/*
 * Checks, saves, deletes and prints suppliers. A save trims the document, checks the data, derives
 * the person kind and only then opens a transaction to write. Refused data comes back as a value,
 * while a record that no longer exists is thrown as an error. The duplicate CNPJ warning stands
 * apart: the save does not call it. The printed list works from the lines handed to it and does
 * not touch the database.
 */
#include "purchasing/cadastro_fornecedor.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/report/canvas.h"

#include <QSqlQuery>

namespace tarvo::purchasing {

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

RecusaFornecedor recusa(const QString &mensagem, CampoFornecedor campo,
                        const QString &pagina = QStringLiteral("Fornecedor"))
{
    RecusaFornecedor r;
    r.mensagem = mensagem;
    r.campo = campo;
    r.pagina = pagina;
    return r;
}

// Blank text becomes a null variant, so the column holds NULL rather than an empty string.
// `codigoOuNulo` does the same for a code of 0, which means none chosen.
QVariant textoOuNulo(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant codigoOuNulo(int codigo)
{
    return codigo == 0 ? QVariant() : QVariant(codigo);
}

} // namespace

// The limit mirrors `documentoEhCnpj`: 11 characters give "F" and a CPF check, 12 give "J" and a
// CNPJ check. Change both together, or a supplier could be stored as one kind and checked as the
// other.
QString DefinirTipoPessoa(const QString &documento)
{
    return documento.size() < 12 ? QStringLiteral("F") : QStringLiteral("J");
}

bool documentoEhCnpj(const QString &documento)
{
    return documento.size() > 11;
}

QString mascaraDocumento(const QString &documento)
{
    return documentoEhCnpj(documento) ? QStringLiteral("00.000.000/0000-00;0;_")
                                      : QStringLiteral("000.000.000-00;0;_");
}

// An empty document passes here, so the field can be left blank while editing;
// `ConsistirDadosForn` is what refuses it on a save.
QString ConfereDocumento(const QString &documento)
{
    if (documento.isEmpty())
        return {};
    const bool cnpj = documentoEhCnpj(documento);
    bool certo = false;
    try {
        certo = cnpj ? TF_controlbd::cgc(documento) : TF_controlbd::cpf(documento);
    } catch (const ConversionError &) {
        // A conversion error raised by the check counts as a wrong document, so the user gets the
        // ordinary message instead of an exception.
        certo = false;
    }
    if (certo)
        return {};
    return cnpj ? QStringLiteral("CNPJ invalido") : QStringLiteral("CPF invalido");
}

QString AvisoMesmoCnpj(db::Database &db, int empresa, int codigo, const QString &cnpj)
{
    if (cnpj.isEmpty() || cnpj == QStringLiteral("00000000000000"))
        return {};
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_FORN, RAZAO_SOCIAL FROM TFORNECEDOR"
                                         " WHERE COD_EMP = ? AND CNPJ = ? ORDER BY COD_FORN"),
                          {empresa, cnpj});
    if (!q.next() || q.value(0).toInt() == codigo)
        return {};
    return S("Encontrado fornecedor com o mesmo CNPJ - Verifique: \nFornecedor :") +
           q.value(0).toString() + QStringLiteral(" ") + q.value(1).toString();
}

// Stops at the first failure, so the user gets one message and one control at a time. The digits
// are checked last, when the document is already known not to be blank.
RecusaFornecedor ConsistirDadosForn(const Fornecedor &f)
{
    using C = CampoFornecedor;
    if (f.razaoSocial.trimmed().isEmpty())
        return recusa(S("Informe a Razão Social"), C::RazaoSocial);
    if (f.fantasia.trimmed().isEmpty())
        return recusa(S("Informe o Nome Fantasia"), C::Fantasia);
    if (f.cnpj.trimmed().isEmpty())
        return recusa(S("Informe o CPF/CNPJ"), C::Cnpj);
    if (f.ie.trimmed().isEmpty())
        return recusa(S("Informe o RG/Inscrição Estadual"), C::Ie);
    if (f.endereco.trimmed().isEmpty())
        return recusa(S("Informe o Endereço"), C::Endereco);
    if (f.cidade == 0)
        return recusa(S("Escolha a Cidade"), C::Cidade);
    // `CampoFornecedor` has no entry for the UF, so the focus goes to the city.
    if (f.uf.trimmed().isEmpty())
        return recusa(S("É necessário cadastrar o UF desta cidade"), C::Cidade);
    if (f.cpg == 0)
        return recusa(S("Escolha condição de pagamento"), C::Cpg, QStringLiteral("Comercial"));
    // Leaving the field checks the digits; a save by its shortcut must not skip them.
    if (const QString errado = ConfereDocumento(f.cnpj.trimmed()); !errado.isEmpty()) {
        RecusaFornecedor r = recusa(errado, C::Cnpj);
        r.tipo = QStringLiteral("E");
        return r;
    }
    return {};
}

QString dataCadastroFornecedor(const QDate &dia)
{
    return dia.toString(QStringLiteral("dd/MM/yy"));
}

QString dataAlteracaoFornecedor(const QDate &dia)
{
    return dia.toString(QStringLiteral("dd/MM/yyyy"));
}

RecusaFornecedor SalvaFornecedor(db::Database &db, Fornecedor &f, bool inserindo)
{
    // Trimmed before anything else because the length decides the kind: a trailing space would
    // turn an 11-digit CPF into 12 characters and so into "J". The trimmed text stays in the
    // caller's record even when the save is refused.
    f.cnpj = f.cnpj.trimmed();
    const RecusaFornecedor r = ConsistirDadosForn(f);
    if (r.recusado())
        return r;
    f.pessoa = DefinirTipoPessoa(f.cnpj);

    db::Transaction tx(db);
    if (inserindo) {
        f.codigo =
            app::ProximoCodigo(db, QStringLiteral("COD_FORN"), QStringLiteral("TFORNECEDOR"));
    } else if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TFORNECEDOR"
                                        " WHERE COD_EMP = ? AND COD_FORN = ?"),
                         {f.empresa, f.codigo})
                   .toInt() == 0) {
        // An UPDATE that matches no row is not an SQL error, so without this check a supplier
        // deleted in the meantime would appear to be saved.
        throw Error(S("O registro não existe mais; pesquise novamente."));
    }
    // One list serves both statements and is bound by position. Company and code come last because
    // they fill the WHERE of the UPDATE, and the INSERT names its columns in the same order. A new
    // column needs the same position in the list and in both statements.
    const QVariantList valores{f.pessoa,
                               f.razaoSocial.trimmed(),
                               textoOuNulo(f.fantasia),
                               f.cnpj,
                               textoOuNulo(f.ie),
                               textoOuNulo(f.endereco),
                               textoOuNulo(f.numero),
                               textoOuNulo(f.complemento),
                               textoOuNulo(f.bairro),
                               codigoOuNulo(f.cidade),
                               textoOuNulo(f.uf),
                               textoOuNulo(f.cep),
                               textoOuNulo(f.telefones),
                               textoOuNulo(f.fax),
                               textoOuNulo(f.vendedor),
                               textoOuNulo(f.email),
                               textoOuNulo(f.site),
                               codigoOuNulo(f.cpg),
                               textoOuNulo(f.dtCadastro),
                               textoOuNulo(f.dtAlteracao),
                               textoOuNulo(f.obs),
                               f.empresa,
                               f.codigo};
    // ATIVO is written only here, as a fixed 'S': a new supplier starts active and an alteration
    // leaves the flag as it is.
    if (inserindo)
        db.exec(QStringLiteral(
                    "INSERT INTO TFORNECEDOR (PESSOA, RAZAO_SOCIAL, FANTASIA, CNPJ, IE, ENDERECO,"
                    " NUMERO, COMPLEMENTO, BAIRRO, CIDADE, UF, CEP, TELEFONES, FAX, VENDEDOR,"
                    " EMAIL, SITE, CPG, DT_CADASTRO, DT_ALTERACAO, OBS, COD_EMP, COD_FORN, ATIVO)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                    " 'S')"),
                valores);
    else
        db.exec(QStringLiteral("UPDATE TFORNECEDOR SET PESSOA = ?, RAZAO_SOCIAL = ?, FANTASIA = ?,"
                               " CNPJ = ?, IE = ?, ENDERECO = ?, NUMERO = ?, COMPLEMENTO = ?,"
                               " BAIRRO = ?, CIDADE = ?, UF = ?, CEP = ?, TELEFONES = ?, FAX = ?,"
                               " VENDEDOR = ?, EMAIL = ?, SITE = ?, CPG = ?, DT_CADASTRO = ?,"
                               " DT_ALTERACAO = ?, OBS = ? WHERE COD_EMP = ? AND COD_FORN = ?"),
                valores);
    tx.commit();
    return {};
}

void ExcluiFornecedor(db::Database &db, int empresa, int codigo)
{
    db.exec(QStringLiteral("DELETE FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"),
            {empresa, codigo});
}

report::Document ImprimeListaFornecedores(const QList<LinhaListaFornecedor> &linhas)
{
    report::Canvas canvas(report::PageSetup::a4());
    report::Font titulo;
    titulo.pointSize = 12;
    titulo.bold = true;
    report::Font corpo;
    corpo.pointSize = 8;
    report::Font cabecalho = corpo;
    cabecalho.bold = true;
    constexpr double kEsquerda = 10;
    constexpr double kEndereco = 95;
    constexpr double kTelefones = 160;
    constexpr double kUltimaLinha = 280;
    constexpr double kPasso = 5;

    double y = 0;
    // Prints the headings and puts `y` back at 30, the first line below them. `y` is captured by
    // reference, so the loop carries on from there.
    const auto pagina = [&] {
        canvas.newPage();
        canvas.text(kEsquerda, 10, S("Relação de Fornecedores"), titulo);
        canvas.text(kEsquerda, 20, QStringLiteral("RAZAO SOCIAL"), cabecalho);
        canvas.text(kEndereco, 20, S("ENDEREÇO"), cabecalho);
        canvas.text(kTelefones, 20, QStringLiteral("TELEFONES"), cabecalho);
        canvas.text(kEsquerda, 24, QString(100, u'-'), corpo);
        y = 30;
    };
    // Called before the loop so that an empty list still prints its headings and a total of 0.
    pagina();
    for (const LinhaListaFornecedor &l : linhas) {
        // Lines fall at 30, 35 and so on up to 280, which makes 51 to a page; the 52nd would fall
        // at 285 and opens a new one.
        if (y > kUltimaLinha)
            pagina();
        canvas.text(kEsquerda, y, l.razaoSocial, corpo, report::Align::Left, 83);
        canvas.text(kEndereco, y, l.endereco + QStringLiteral(" ") + l.numero, corpo,
                    report::Align::Left, 63);
        canvas.text(kTelefones, y, l.telefones, corpo, report::Align::Left, 40);
        y += kPasso;
    }
    // After exactly 51 lines `y` is 285, so the total moves to a new page and prints at 35. After
    // 50 lines `y` is 280 and the total still goes on the same page, at 285.
    if (y > kUltimaLinha)
        pagina();
    canvas.text(kEsquerda, y + kPasso,
                QStringLiteral("Total de Registros ") + QString::number(linhas.size()), cabecalho);
    return canvas.takeDocument();
}

} // namespace tarvo::purchasing
