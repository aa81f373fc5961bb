#include "purchasing/cadastro_compradores.h"

#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "purchasing/credencial_senha.h"
#include "purchasing/numeracao_compras.h"

#include <QSqlQuery>

namespace tarvo::purchasing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

bool vazio(const db::Dataset &d, const char *coluna)
{
    const db::Field &f = d.FieldByName(QLatin1String(coluna));
    return f.IsNull() || f.AsString().trimmed().isEmpty();
}

} // namespace

QString tabelaCadastro(TipoCadastro tipo)
{
    return tipo == TipoCadastro::Comprador ? S("CC_COMPRADOR") : S("CC_AUTORIZADOR");
}

QString colunaCodigoCadastro(TipoCadastro tipo)
{
    return tipo == TipoCadastro::Comprador ? S("COD_COMPRADOR") : S("COD_AUTORIZ");
}

RecusaCadastro ValidaCampos(TipoCadastro tipo, const db::Dataset &pessoa, const QString &senha,
                            bool inserindo)
{
    const bool comprador = tipo == TipoCadastro::Comprador;
    if (vazio(pessoa, "NOME"))
        return {comprador ? S("Informe o nome do comprador!") : S("Informe o nome do autorizador!"),
                CampoCadastro::Nome};
    if (vazio(pessoa, "COD_USER") || pessoa.FieldByName(S("COD_USER")).AsInteger() == 0)
        return {comprador ? S("Informe o usuário do do comprador!")
                          : S("Informe o usuário do autorizador!"),
                CampoCadastro::Usuario};
    if (inserindo && senha.isEmpty())
        return {comprador ? S("Informe a senha do comprador!") : S("Informe a senha do autorizador!"),
                CampoCadastro::Senha};
    if (!comprador)
        return {};
    if (vazio(pessoa, "ALCADA_PEDIDO"))
        return {S("Informe a alçada por pedido de compra!"), CampoCadastro::AlcadaPedido};
    if (vazio(pessoa, "ALCADA_POR_MES"))
        return {S("Informe a alçada mensal de compra!"), CampoCadastro::AlcadaMes};
    return {};
}

RecusaCadastro VerificaUsuarioVinculado(db::Database &db, TipoCadastro tipo, int company,
                                        int user, bool inserindo, int codigo)
{
    const QString coluna = colunaCodigoCadastro(tipo);
    QSqlQuery q = db.exec(S("SELECT %1 FROM %2 WHERE COD_EMP = ? AND COD_USER = ?")
                              .arg(coluna, tabelaCadastro(tipo)),
                          {company, user});
    while (q.next()) {
        if (inserindo || q.value(0).toInt() != codigo)
            return {tipo == TipoCadastro::Comprador
                        ? S("Já existe um comprador vinculado ao usuário informado!")
                        : S("Já existe um autorizador vinculado ao usuário informado!"),
                    CampoCadastro::Usuario};
    }
    return {};
}

RecusaCadastro GravaCadastro(db::Database &db, TipoCadastro tipo, db::Dataset &pessoa,
                             const QString &senha, int company)
{
    const bool inserindo = pessoa.State() == db::DatasetState::Insert;
    const QString coluna = colunaCodigoCadastro(tipo);
    if (RecusaCadastro r = ValidaCampos(tipo, pessoa, senha, inserindo))
        return r;
    const auto imagem = pessoa.TakeImage();
    try {
        db::Transaction tx(db);
        // One writer of a company's rows at a time, so two workstations cannot tie two rows to
        // one user between the check and the write.
        db::lockCounter(db, tabelaCadastro(tipo) + S(".COD_USER"), QString::number(company));
        const int user = pessoa.FieldByName(S("COD_USER")).AsInteger();
        if (RecusaCadastro r = VerificaUsuarioVinculado(db, tipo, company, user, inserindo,
                                                        pessoa.FieldByName(coluna).AsInteger()))
            return r;
        if (inserindo) {
            pessoa.FieldByName(S("COD_EMP")).SetValue(company);
            pessoa.FieldByName(coluna).SetValue(tipo == TipoCadastro::Comprador
                                                    ? ProximoCodigoComprador(db)
                                                    : ProximoCodigoAutorizador(db));
        }
        const int codigo = pessoa.FieldByName(coluna).AsInteger();
        pessoa.Post();
        if (!senha.isEmpty())
            db.exec(S("UPDATE %1 SET SENHA = ? WHERE COD_EMP = ? AND %2 = ?")
                        .arg(tabelaCadastro(tipo), coluna),
                    {GeraCredencialSenha(senha), company, codigo});
        tx.commit();
    } catch (...) {
        pessoa.RestoreImage(*imagem);
        throw;
    }
    return {};
}

QString VerificaUsoAutorizador(db::Database &db, int company, int codigo)
{
    const QVariant uso = db.scalar(
        S("SELECT 1 FROM CC_REQUISICAO WHERE COD_EMP = ? AND COD_AUTORIZ = ? LIMIT 1"),
        {company, codigo});
    if (uso.isNull())
        return QString();
    return S("Autorizador já utilizado dentro do módulo de Compras!\nExclusão não permitida!");
}

bool ConfereSenhaCadastro(db::Database &db, TipoCadastro tipo, int company, int codigo,
                          const QString &senha)
{
    const QVariant credencial =
        db.scalar(S("SELECT SENHA FROM %1 WHERE COD_EMP = ? AND %2 = ?")
                      .arg(tabelaCadastro(tipo), colunaCodigoCadastro(tipo)),
                  {company, codigo});
    return ConfereSenha(senha, credencial.toString());
}

} // namespace tarvo::purchasing
