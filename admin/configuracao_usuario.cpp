/*
 * Reads and changes one user's row in TUSUARIOS, the password hash on one side and the printers,
 * menu and header colours on the other, and supplies the fixed colour and style lists. Both
 * writers check rights and confirm that the row exists, since an UPDATE that matches nothing
 * raises no error, then store inside a transaction that may be run again. A wrongly filled
 * password field comes back as a RecusaSenha to show, while a missing right or user is thrown as
 * Error.
 */
#include "admin/configuracao_usuario.h"

#include "framework/app/rights.h"
#include "framework/app/senha_usuario.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::admin {

namespace {

// An empty text stands for a NULL password as well as for a missing row, so the caller runs
// exigeUsuario first to rule out the second.
QString senhaGuardada(db::Database &db, int empresa, int usuario)
{
    const QVariant stored = db.scalar(
        QStringLiteral("SELECT SENHA FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"),
        {empresa, usuario});
    return stored.toString();
}

// Company and user code must match the same row; the same code in another company does not count.
void exigeUsuario(db::Database &db, int empresa, int usuario)
{
    if (db.scalar(QStringLiteral("SELECT 1 FROM TUSUARIOS WHERE COD_EMPRESA = ? AND "
                                 "COD_USER = ?"),
                  {empresa, usuario})
            .isNull())
        throw Error(QStringLiteral("Usuário %1 não encontrado nesta empresa.").arg(usuario));
}

// Refused naming the field, never cut.
void exigeCabe(const QString &column, const QString &field, const QString &value)
{
    // The limit comes from the declared schema, so a column widened there needs no change here. A
    // column that is not found, or one declared with length 0, is not limited.
    const db::TableDef *table = db::findTable(QStringLiteral("TUSUARIOS"));
    const db::ColumnDef *def = table ? table->column(column) : nullptr;
    // With a declared length of 10, a text of 10 passes and one of 11 is refused. Blanks at the
    // ends count, as the text is measured before textoOuNulo trims it.
    if (def && def->length > 0 && value.size() > def->length)
        throw Error(QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.")
                        .arg(field)
                        .arg(def->length));
}

// Blank text becomes NULL and other text loses its outer blanks: "  " gives NULL, " LPT1 " gives
// "LPT1". The null carries the QString type, so it is still bound as text.
QVariant textoOuNulo(const QString &text)
{
    return text.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                    : QVariant(text.trimmed());
}

// The code is the key of TESTILO_MENU that ConfiguracaoUsuario::estiloMenu refers to, so a number
// already stored for users must keep its meaning.
struct Estilo {
    int codigo;
    const char16_t *descricao;
};

// Our own styles; 15 keeps the navigation bars as the classic program drew them.
const Estilo estilos[] = {
    {1, u"Azul"},  {2, u"Azul Escuro"},     {3, u"Verde"},     {4, u"Verde Escuro"},
    {5, u"Cinza"}, {6, u"Grafite"},         {7, u"Vinho"},     {8, u"Laranja"},
    {9, u"Roxo"},  {10, u"Areia"},          {11, u"Petróleo"}, {12, u"Oliva"},
    {13, u"Céu"},  {14, u"Alto Contraste"}, {15, u"Clássico"},
};

} // namespace

// An empty result means the password was stored. Blank fields are refused before the database is
// touched; then come the rights, the user's existence, the current password and last the
// confirmation, so a wrong current password is reported ahead of a confirmation that does not
// match.
std::optional<RecusaSenha> AlteraSenhaUsuario(db::Database &db, const AlteracaoSenha &a)
{
    if (a.pedeSenhaAtual && a.senhaAtual.trimmed().isEmpty())
        return RecusaSenha{QStringLiteral("Informe a senha atual"), CampoSenha::Atual};
    if (a.novaSenha.trimmed().isEmpty())
        return RecusaSenha{QStringLiteral("Informe a nova senha"), CampoSenha::Nova};
    if (a.confirmacao.trimmed().isEmpty())
        return RecusaSenha{QStringLiteral("Informe a confirmação da senha"),
                           CampoSenha::Confirmacao};
    const bool outroUsuario = a.usuario != a.usuarioAcao;
    // Only a user who changes their own password by giving the current one passes without the
    // administrator right. For another user with pedeSenhaAtual set, both are needed: the right,
    // and that other user's current password.
    if (!a.pedeSenhaAtual || outroUsuario)
        app::exigeAdministrador(db, a.empresa, a.usuarioAcao);
    exigeUsuario(db, a.empresa, a.usuario);
    if (a.pedeSenhaAtual &&
        !app::SenhaUsuarioConfere(senhaGuardada(db, a.empresa, a.usuario), a.senhaAtual))
        return RecusaSenha{QStringLiteral("Senha atual inválida"), CampoSenha::Atual};
    // Compared exactly as typed: "abc" and "abc " differ. The trimming further up serves only to
    // detect blank fields, and the hash is also made from the untrimmed text.
    if (a.novaSenha != a.confirmacao)
        return RecusaSenha{QStringLiteral("A confirmação de senha não confere"),
                           CampoSenha::Confirmacao};
    // Hashed once, outside the retried block, so a repeated run stores the same value.
    const QString hash = app::HashSenhaUsuario(a.novaSenha);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        db.exec(QStringLiteral("UPDATE TUSUARIOS SET SENHA = ? WHERE COD_EMPRESA = ? AND "
                               "COD_USER = ?"),
                {hash, a.empresa, a.usuario});
        tx.commit();
    });
    return std::nullopt;
}

// A missing row gives the struct's defaults, the same as a row full of NULLs: empty texts and 0.
// Callers that must tell the two apart check the user first, as GravaConfiguracaoUsuario does.
ConfiguracaoUsuario LeConfiguracaoUsuario(db::Database &db, int empresa, int usuario)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT CFG_PATHPRINTER_PEDIDO, CFG_PATHPRINTER_NF,"
                       " CFG_PATHPRINTER_ETIQUETA, PATHPRINTER_ETIQ_CODEBAR_UA,"
                       " CFG_PATHPRINTER_BOLETO, TIPO_MENU, ESTILO_MENU, COR_BARRA_SUPERIOR,"
                       " COR_FONTE_BARRA_SUPERIOR FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                       " COD_USER = ?"),
        {empresa, usuario});
    ConfiguracaoUsuario c;
    if (!q.next())
        return c;
    // The indexes follow the order of the SELECT list; a column added in the middle shifts all
    // those after it.
    c.impressoraPedido = q.value(0).toString();
    c.impressoraNf = q.value(1).toString();
    c.impressoraEtiqueta = q.value(2).toString();
    c.impressoraCodebarUa = q.value(3).toString();
    c.impressoraBoleto = q.value(4).toString();
    c.tipoMenu = q.value(5).toInt();
    c.estiloMenu = q.value(6).toInt();
    c.corBarraSuperior = q.value(7).toString();
    c.corFonteBarraSuperior = q.value(8).toString();
    return c;
}

bool GravaConfiguracaoUsuario(db::Database &db, int empresa, int usuarioAcao, int usuario,
                              const ConfiguracaoUsuario &c)
{
    // Kept in a variable because it is used twice: it lets the user change someone else's
    // configuration, and it decides further down whether the boleto printer is written.
    const bool administrador = app::UsuarioEhAdministrador(db, empresa, usuarioAcao);
    if (usuario != usuarioAcao && !administrador)
        app::exigeAdministrador(db, empresa, usuarioAcao);
    // The lengths are checked before anything is written, so a refusal leaves the row untouched.
    // The first field that is too long stops the save.
    exigeCabe(QStringLiteral("CFG_PATHPRINTER_PEDIDO"),
              QStringLiteral("Pedidos e Impressões Rápidas"), c.impressoraPedido);
    exigeCabe(QStringLiteral("CFG_PATHPRINTER_NF"), QStringLiteral("Documentos Fiscais NF´s"),
              c.impressoraNf);
    exigeCabe(QStringLiteral("CFG_PATHPRINTER_ETIQUETA"),
              QStringLiteral("Automação Logística (Etiquetas/Etiquetas ZodeZev - UF)"),
              c.impressoraEtiqueta);
    exigeCabe(QStringLiteral("PATHPRINTER_ETIQ_CODEBAR_UA"),
              QStringLiteral("Etiquetas ZodeZev - UA / Etiqueta GS1-128"), c.impressoraCodebarUa);
    exigeCabe(QStringLiteral("CFG_PATHPRINTER_BOLETO"), QStringLiteral("Boletos"),
              c.impressoraBoleto);
    exigeCabe(QStringLiteral("COR_BARRA_SUPERIOR"), QStringLiteral("Cor da barra superior"),
              c.corBarraSuperior);
    exigeCabe(QStringLiteral("COR_FONTE_BARRA_SUPERIOR"),
              QStringLiteral("Cor da fonte da barra superior"), c.corFonteBarraSuperior);
    exigeUsuario(db, empresa, usuario);

    bool reinicio = false;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The old style must be read before the UPDATE overwrites it. Reading it inside the
        // retried block makes a repeated run compare with the value current at that moment.
        const int antes = LeConfiguracaoUsuario(db, empresa, usuario).estiloMenu;
        // True only when exactly one of the two styles is 15: from 3 to 15 or from 15 to 3, but
        // not from 3 to 7 nor from 15 to 15.
        reinicio = (antes == estiloMenuReinicio) != (c.estiloMenu == estiloMenuReinicio);
        QString sql = QStringLiteral(
            "UPDATE TUSUARIOS SET CFG_PATHPRINTER_PEDIDO = ?, CFG_PATHPRINTER_NF = ?,"
            " CFG_PATHPRINTER_ETIQUETA = ?, PATHPRINTER_ETIQ_CODEBAR_UA = ?, TIPO_MENU = ?,"
            " ESTILO_MENU = ?, COR_BARRA_SUPERIOR = ?, COR_FONTE_BARRA_SUPERIOR = ?");
        // One value for each placeholder, in the same order. A style of 0 or less is stored as
        // NULL, which LeConfiguracaoUsuario reads back as 0.
        QVariantList values{textoOuNulo(c.impressoraPedido),
                            textoOuNulo(c.impressoraNf),
                            textoOuNulo(c.impressoraEtiqueta),
                            textoOuNulo(c.impressoraCodebarUa),
                            c.tipoMenu,
                            c.estiloMenu > 0 ? QVariant(c.estiloMenu)
                                             : QVariant(QMetaType::fromType<int>()),
                            textoOuNulo(c.corBarraSuperior),
                            textoOuNulo(c.corFonteBarraSuperior)};
        // The boleto printer is the administrator's to set.
        if (administrador) {
            // Column and value are appended together, ahead of the two WHERE values, so the
            // placeholders stay aligned. Without the right the column is left out and the stored
            // printer remains.
            sql += QStringLiteral(", CFG_PATHPRINTER_BOLETO = ?");
            values << textoOuNulo(c.impressoraBoleto);
        }
        db.exec(sql + QStringLiteral(" WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                values + QVariantList{empresa, usuario});
        tx.commit();
    });
    return reinicio;
}

QString avisoReinicioEstilo(const QString &nome)
{
    return nome + QStringLiteral(", por favor feche o sistema e abra novamente para atualização do "
                                 "estilo do menu.");
}

// The stored value is the second text of each pair; the first is only shown. The list is built on
// the first call and the same one is returned from then on.
const QList<CorCabecalho> &coresBarraSuperior()
{
    static const QList<CorCabecalho> cores{
        {QStringLiteral("Padrão - Verde"), QStringLiteral("$0095BD72")},
        {QStringLiteral("Amarelo"), QStringLiteral("$003AEAFE")},
        {QStringLiteral("Azul"), QStringLiteral("$00F39621")},
        {QStringLiteral("Bege"), QStringLiteral("$00B2EBFE")},
        {QStringLiteral("Branco"), QStringLiteral("clWhite")},
        {QStringLiteral("Cinza azulado"), QStringLiteral("$008A7C5F")},
        {QStringLiteral("Cinza claro"), QStringLiteral("$00EAEAEA")},
        {QStringLiteral("Cinza escuro"), QStringLiteral("$009D9D9D")},
        {QStringLiteral("Índigo"), QStringLiteral("$00B4503E")},
        {QStringLiteral("Laranja"), QStringLiteral("$000097FE")},
        {QStringLiteral("Preto"), QStringLiteral("clBlack")},
        {QStringLiteral("Rosa"), QStringLiteral("$00621DE8")},
        {QStringLiteral("Roxo"), QStringLiteral("$00AF269B")},
        {QStringLiteral("Vermelho"), QStringLiteral("$003643F4")},
    };
    return cores;
}

// Offers the same stored values as coresBarraSuperior, but white leads here and green is plain
// "Verde", where the bar's list starts with it as the default.
const QList<CorCabecalho> &coresFonteBarraSuperior()
{
    static const QList<CorCabecalho> cores{
        {QStringLiteral("Branco"), QStringLiteral("clWhite")},
        {QStringLiteral("Amarelo"), QStringLiteral("$003AEAFE")},
        {QStringLiteral("Azul"), QStringLiteral("$00F39621")},
        {QStringLiteral("Bege"), QStringLiteral("$00B2EBFE")},
        {QStringLiteral("Cinza azulado"), QStringLiteral("$008A7C5F")},
        {QStringLiteral("Cinza claro"), QStringLiteral("$00EAEAEA")},
        {QStringLiteral("Cinza escuro"), QStringLiteral("$009D9D9D")},
        {QStringLiteral("Índigo"), QStringLiteral("$00B4503E")},
        {QStringLiteral("Laranja"), QStringLiteral("$000097FE")},
        {QStringLiteral("Preto"), QStringLiteral("clBlack")},
        {QStringLiteral("Rosa"), QStringLiteral("$00621DE8")},
        {QStringLiteral("Roxo"), QStringLiteral("$00AF269B")},
        {QStringLiteral("Verde"), QStringLiteral("$0095BD72")},
        {QStringLiteral("Vermelho"), QStringLiteral("$003643F4")},
    };
    return cores;
}

// Being an upsert on COD_ESTILO, it can run at every start without duplicating rows, and a
// description changed in the table goes back to the one above. Styles with other codes are not
// touched.
void SemeiaEstilosMenu(db::Database &db)
{
    const QString sql =
        db.dialect().upsertSql(QStringLiteral("TESTILO_MENU"), {QStringLiteral("COD_ESTILO")},
                               {QStringLiteral("COD_ESTILO"), QStringLiteral("DESCRICAO")});
    db::Transaction tx(db);
    // The values follow the column order given to upsertSql: code, then description.
    for (const Estilo &e : estilos)
        db.exec(sql, {e.codigo, QString::fromUtf16(e.descricao)});
    tx.commit();
}

} // namespace tarvo::admin
