/*
 * Tests one record at a time and stops at the first rule broken, so the order of the tests decides
 * which message and which field the user gets. Fields are read through two helpers that turn a
 * missing or null field into an empty text or zero, and a third builds the refusal. The checks for
 * customer classes and display equipment also count rows in the database. A default-constructed
 * result has an empty message, which is what aceita() reads as accepted.
 */
#include "commercial/registros_comerciais.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"

#include <QVariant>

namespace tarvo::commercial {

namespace {

// A field that is absent, null or only blanks gives the same empty text, so callers need a single
// isEmpty() test.
QString texto(const db::Dataset &rows, const char *field)
{
    const db::Field *f = rows.FindField(QString::fromUtf8(field));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// An absent or null field counts as 0, which the callers' "<= 0" and "> 0" tests treat as not
// filled in.
double numero(const db::Dataset &rows, const char *field)
{
    const db::Field *f = rows.FindField(QString::fromUtf8(field));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

Recusa recusa(const QString &mensagem, const char *campo, const char *tipo = "I")
{
    return {mensagem, QString::fromUtf8(campo), QString::fromUtf8(tipo)};
}

} // namespace

Recusa VerificaContratoComercial(const db::Dataset &contrato)
{
    // Lengths are taken after trimming and count every character, punctuation included: 7 are
    // refused, 8 pass.
    if (texto(contrato, "CNPJ_BASE").size() <= 7)
        return recusa(QStringLiteral("CNPJ Base incompleto!"), "CNPJ_BASE", "E");
    if (texto(contrato, "TIPO_CNPJ") == QLatin1String("C")) {
        const QString completo = texto(contrato, "CNPJ_COMPLETO");
        if (completo.isEmpty())
            return recusa(QStringLiteral("Informe o CNPJ Completo!"), "CNPJ_COMPLETO", "E");
        if (completo.size() <= 13)
            return recusa(QStringLiteral("CNPJ Completo incompleto!"), "CNPJ_COMPLETO", "E");
    }
    return {};
}

Recusa VerificaComissaoSupervisor(const db::Dataset &s)
{
    struct Ajuste {
        const char *campo;
        bool numerico;
        const char *mensagem;
    };
    static const Ajuste ajustes[] = {
        {"COD_CLI_PGTO_COM", true, "O cliente do título CR deve ser preenchido!"},
        {"FPG_BAIXA_CR", true, "A Forma de Pagamento para baixa do título CR deve ser preenchida!"},
        {"COD_FORN_PGTO_COM", true, "O fornecedor do título CP deve ser preenchido!"},
        {"COD_DIV_PAD_CP", true,
         "A Filial para lançamento e baixa do título CP deve ser preenchida!"},
        {"TIPO_TIT_CP", false, "O tipo do título CP deve ser preenchido!"},
        {"SERIE_TIT_CP", false, "A série do título CP deve ser preenchida!"},
        {"ESPECIE_TIT_CP", false, "A espécie do título CP deve ser preenchida!"},
        {"FPG_LANCTO_CP", true,
         "A Condição de Pagamento para Lançamento do título CP deve ser preenchida!"},
        {"FPG_BAIXA_CP", true, "A Forma de Pagamento para baixa do título CP deve ser preenchida!"},
    };
    // A numeric setting is filled only above zero, so a stored 0 counts as empty; a text setting
    // needs one non-blank character.
    const auto preenchido = [&s](const Ajuste &a) {
        return a.numerico ? numero(s, a.campo) > 0 : !texto(s, a.campo).isEmpty();
    };
    bool algum = false;
    for (const Ajuste &a : ajustes)
        algum = algum || preenchido(a);
    if (!algum)
        return {};
    // Reached when at least one setting is filled: the first empty one in table order is refused.
    // With only SERIE_TIT_CP filled, the message is the one of COD_CLI_PGTO_COM.
    for (const Ajuste &a : ajustes)
        if (!preenchido(a))
            return recusa(QString::fromUtf8(a.mensagem), a.campo);
    return {};
}

Recusa VerificaPromotor(const db::Dataset &promotor)
{
    if (texto(promotor, "NOME").isEmpty())
        return recusa(QStringLiteral("Informe o Nome do Promotor"), "NOME");
    return {};
}

Recusa VerificaClasseCliente(db::Database &db, const db::Dataset &classe, bool inserindo)
{
    const QString codigo = texto(classe, "COD_CLASS");
    if (codigo.isEmpty())
        return recusa(QStringLiteral("Obrigatório o preenchimento do Código"), "COD_CLASS");
    if (texto(classe, "DESCRICAO").isEmpty())
        return recusa(QStringLiteral("Obrigatório o preenchimento da Descrição"), "DESCRICAO");
    // Only an insert is counted, because a class being edited is already in the table and would
    // find itself.
    if (inserindo &&
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM VD_CLASSCLI WHERE COD_CLASS = ?"), {codigo})
                .toInt() > 0)
        return recusa(QStringLiteral("Código já cadastrado. Inclusão não permitida!"), "COD_CLASS",
                      "E");
    return {};
}

Recusa VerificaExclusaoClasseCliente(db::Database &db, const QString &codClass)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TCLIENTES WHERE COD_CLASS = ?"),
                  {codClass.trimmed()})
            .toInt() > 0)
        return recusa(QStringLiteral("Classificação está vinculada à um ou mais Clientes. Exclusão"
                                     " não permitida!"),
                      "", "E");
    return {};
}

Recusa VerificaMotivoNVenda(const db::Dataset &motivo)
{
    if (texto(motivo, "DESCRICAO").isEmpty())
        return recusa(QStringLiteral("Obrigatório o preenchimento da Descrição"), "DESCRICAO");
    return {};
}

Recusa VerificaEquipExposicao(db::Database &db, const db::Dataset &link, bool inserindo)
{
    const int cliente = int(numero(link, "COD_CLI"));
    const int equipamento = int(numero(link, "COD_EQUIP"));
    // Runs before the required fields are tested; a customer or equipment left empty is searched
    // as 0 here and refused further down. An edit skips it, since the saved link would count as
    // its own duplicate.
    if (inserindo &&
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM VD_EQUIPEXPOSICAO_CLIENTE WHERE COD_EMP = ?"
                                 " AND COD_EQUIP = ? AND COD_CLI = ?"),
                  {int(numero(link, "COD_EMP")), equipamento, cliente})
                .toInt() > 0)
        return recusa(QStringLiteral("Registro Duplicado!"), "COD_EQUIP");
    if (cliente <= 0)
        return recusa(QStringLiteral("Informe o Cliente"), "COD_CLI");
    if (equipamento <= 0)
        return recusa(QStringLiteral("Informe o Equipamento"), "COD_EQUIP");
    // The quantity is compared as a fraction, not cut to an integer like the codes, so 0.5 passes.
    if (numero(link, "QTD") <= 0)
        return recusa(QStringLiteral("Informe a Quantidade"), "QTD");
    return {};
}

} // namespace tarvo::commercial
