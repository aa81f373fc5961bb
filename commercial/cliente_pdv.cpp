#include "commercial/cliente_pdv.h"

#include "commercial/pre_cadastro.h"
#include "framework/core/errors.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

#include <optional>
#include <tuple>

namespace tarvo::commercial {

namespace {

QString somenteDigitos(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

QVariant textoOuNulo(const QVariant &value, int size)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return QVariant();
    return QVariant(value.toString().trimmed().left(size));
}

bool digitosConferem(bool (*check)(const QString &), const QString &number)
{
    try {
        return check(number);
    } catch (const Error &) {
        return false; // a character that is not a digit
    }
}


} // namespace

bool TamanhoCPFCNPJValido(const QString &cpfCnpj)
{
    return cpfCnpj.size() == 11 || cpfCnpj.size() == 14;
}

bool CidadeCadastrada(db::Database &db, int company, const QString &uf, const QString &cidade)
{
    // Upper-cased here rather than by the engine (SQLite's UPPER leaves accents alone); the
    // comparison is exact, as the register's case- and accent-sensitive collation made it.
    const QString nome = cidade.trimmed().toUpper();
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT DESCRICAO FROM TCIDADES WHERE COD_EMP = ? AND UF = ?"),
                {company, uf.trimmed()});
    while (q.next())
        if (q.value(0).toString().trimmed() == nome)
            return true;
    return false;
}

QString InconsistenciasClientePDV(db::Database &db, int company, const DadosClientePDV &d)
{
    QString texto;
    const QString cr = QStringLiteral("\r");
    const QString documento = d.cpfCnpj.trimmed();
    if (documento.isEmpty())
        texto += QStringLiteral("- CPF/CNPJ não informado.") + cr;
    else if (!TamanhoCPFCNPJValido(documento))
        texto += QStringLiteral("CNPJ ou CPF inválido");
    else if (documento.size() == 11 && !digitosConferem(&TF_controlbd::cpf, documento))
        texto += QStringLiteral("CPF inválido");
    else if (documento.size() == 14 && !digitosConferem(&TF_controlbd::cgc, documento))
        texto += QStringLiteral("CNPJ inválido");
    const std::pair<const QString *, const char *> obrigatorios[] = {
        {&d.rgIe, "- RG/IE não informado."},    {&d.nome, "- Nome não informado."},
        {&d.cep, "- CEP não informado."},       {&d.endereco, "- Endereço não informado."},
        {&d.numero, "- Número não informado."}, {&d.bairro, "- Bairro não informado."},
    };
    for (const auto &[valor, mensagem] : obrigatorios)
        if (valor->trimmed().isEmpty())
            texto += QString::fromUtf8(mensagem) + cr;
    if (d.cidade.trimmed().isEmpty())
        texto += QStringLiteral("- Cidade não informada.") + cr;
    else if (!CidadeCadastrada(db, company, d.uf, d.cidade))
        texto += QStringLiteral("- Cidade não cadastrada.") + cr;
    return texto;
}

ClienteGeradoPDV GeraClientePDV(db::Database &db, int company, int codClientePDV,
                                const QString &usuario)
{
    db::Transaction tx(db);
    std::optional<db::Savepoint> sp;
    if (!tx.ownsTransaction())
        sp.emplace(db);
    ClienteGeradoPDV r;
    SP_ERP_INT_AUTORIZA_TCLIENTES_CLIENTEPDV_Result result;
    try {
        r.codigo = ProximoCodigoCliente(db);
        result = SP_ERP_INT_AUTORIZA_TCLIENTES_CLIENTEPDV(db, {.PCOD_EMP = company,
                                                               .PCOD_CLI_PDV = codClientePDV,
                                                               .PCOD_CLI = r.codigo,
                                                               .PUSUARIO = usuario});
    } catch (const Error &e) {
        throw Error(QStringLiteral("Erro ao criar cliente. Mensagem orginal: ") + e.message());
    }
    r.gerado = result.COD_RETORNO != 0;
    r.mensagem = result.MENS_RETORNO;
    if (!r.gerado)
        return r; // the scope rolls back whatever the procedure left
    if (sp)
        sp->release();
    tx.commit();
    return r;
}

bool ClienteGerado(db::Database &db, int company, int codigo)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TCLIENTES WHERE COD_EMP = ? AND"
                                    " COD_CLI = ?"),
                     {company, codigo})
               .toInt() > 0;
}

void DesfazClienteGeradoPDV(db::Database &db, int company, int codClientePDV, int codCliente)
{
    db::Transaction tx(db);
    std::optional<db::Savepoint> sp;
    if (!tx.ownsTransaction())
        sp.emplace(db);
    const QString documento =
        somenteDigitos(db.scalar(QStringLiteral("SELECT CPF_CNPJ FROM TCLIENTE_PDV"
                                                " WHERE COD_CLI_PDV = ?"),
                                 {codClientePDV})
                           .toString());
    const QString doCliente = db.scalar(QStringLiteral("SELECT CNPJ FROM TCLIENTES WHERE COD_EMP"
                                                       " = ? AND COD_CLI = ?"),
                                        {company, codCliente})
                                  .toString()
                                  .trimmed();
    // Only the customer made from this row: another customer with that code is left alone.
    if (!documento.isEmpty() && doCliente == documento.left(14)) {
        db.exec(QStringLiteral("DELETE FROM TCLIENTES_ENDERECOS WHERE COD_EMP = ? AND COD_CLI = ?"),
                {company, codCliente});
        db.exec(QStringLiteral("DELETE FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                {company, codCliente});
    }
    if (sp)
        sp->release();
    tx.commit();
}

SP_ERP_INT_AUTORIZA_TCLIENTES_CLIENTEPDV_Result
SP_ERP_INT_AUTORIZA_TCLIENTES_CLIENTEPDV(db::Database &db,
                                         const SP_ERP_INT_AUTORIZA_TCLIENTES_CLIENTEPDV_Args &args)
{
    db::Transaction tx(db);
    const int company = args.PCOD_EMP;
    const int codigo = args.PCOD_CLI;
    const int pdv = args.PCOD_CLI_PDV;
    SP_ERP_INT_AUTORIZA_TCLIENTES_CLIENTEPDV_Result result;
    const auto recusa = [&](const QString &mensagem) {
        result.COD_RETORNO = 0;
        result.MENS_RETORNO = mensagem;
        tx.commit();
        return result;
    };
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT NOME, CPF_CNPJ, RG_IE, DT_NASCIMENTO, ESTADO_CIVIL, CEP, ENDERECO,"
                       " NUMERO, BAIRRO, COMPLEMENTO, UF, CIDADE, CELULAR, EMAIL FROM TCLIENTE_PDV"
                       " WHERE COD_CLI_PDV = ?"),
        {pdv});
    if (!q.next())
        return recusa(QStringLiteral("Cliente PDV %1 não encontrado.").arg(pdv));
    if (codigo <= 0 ||
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM TCLIENTES WHERE COD_CLI = ?"), {codigo})
                .toInt() > 0)
        return recusa(QStringLiteral("Código de cliente %1 já utilizado.").arg(codigo));
    const QString documento = somenteDigitos(q.value(1).toString());
    const QString uf = q.value(10).toString().trimmed().toUpper();
    QVariant cidade;
    {
        const QString nome = q.value(11).toString().trimmed().toUpper();
        QSqlQuery c = db.exec(QStringLiteral("SELECT COD_CID, DESCRICAO FROM TCIDADES"
                                             " WHERE COD_EMP = ? AND UF = ? ORDER BY COD_CID"),
                              {company, uf});
        while (cidade.isNull() && c.next())
            if (c.value(1).toString().trimmed() == nome)
                cidade = c.value(0);
    }
    const QString nome = q.value(0).toString().trimmed();
    const QString cep = somenteDigitos(q.value(5).toString());
    // Documents, codes and numbers that do not fit the register are refused, never cut; the
    // name and address texts keep their first characters.
    const std::tuple<const char *, QString, const char *> campos[] = {
        {"CNPJ", documento, "CPF/CNPJ"},
        {"IE", q.value(2).toString().trimmed(), "RG/IE"},
        {"ESTADO_CIVIL", q.value(4).toString().trimmed(), "Estado Civil"},
        {"CEP", cep, "CEP"},
        {"NUMERO", q.value(7).toString().trimmed(), "Número"},
        {"TELEFONES", q.value(12).toString().trimmed(), "Celular"},
        {"EMAIL", q.value(13).toString().trimmed(), "E-mail"},
        {"USUARIO_CADASTRO", args.PUSUARIO.trimmed(), "Usuário"},
    };
    try {
        for (const auto &[coluna, valor, campo] : campos)
            db::requireFitsColumn(QStringLiteral("TCLIENTES"), QLatin1String(coluna), valor,
                                  QString::fromUtf8(campo));
    } catch (const Error &e) {
        return recusa(e.message());
    }
    db.exec(QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL,"
                           " NOME_FANTASIA, CNPJ, IE, DT_NASCIMENTO, ESTADO_CIVIL, CEP, ENDERECO,"
                           " NUMERO, BAIRRO, COMPLEMENTO, UF, CIDADE, TELEFONES, EMAIL,"
                           " USUARIO_CADASTRO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                           " ?, ?, ?, ?)"),
            {company, codigo, documento.size() == 11 ? QStringLiteral("F") : QStringLiteral("J"),
             nome.left(50), nome.left(30), documento, textoOuNulo(q.value(2), 18),
             q.value(3), textoOuNulo(q.value(4), 1), cep,
             textoOuNulo(q.value(6), 60), textoOuNulo(q.value(7), 6), textoOuNulo(q.value(8), 40),
             textoOuNulo(q.value(9), 60), uf.isEmpty() ? QVariant() : QVariant(uf), cidade,
             textoOuNulo(q.value(12), 30), textoOuNulo(q.value(13), 80),
             textoOuNulo(args.PUSUARIO, 30)});
    result.COD_RETORNO = 1;
    result.MENS_RETORNO = QString();
    tx.commit();
    return result;
}

} // namespace tarvo::commercial
