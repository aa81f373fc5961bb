#include "receivables/formas_pgto.h"

#include "framework/app/release_password_check.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

ChecagemFormaPagto recusa(const QString &mensagem, int pagina, bool erro = false)
{
    return {mensagem, pagina, erro};
}

QVariant texto(const QString &s)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed().toUpper());
}

QString sn(bool v)
{
    return v ? u"S"_s : u"N"_s;
}

// The bearer's stored hash: the company's bearer of that code (any branch).
QString senhaPortador(db::Database &db, int company, int bearer)
{
    return db
        .scalar(u"SELECT SENHA FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_PORT = ?"
                " ORDER BY COD_FIL"_s,
                {company, bearer})
        .toString()
        .trimmed();
}

bool modoContasReceber = false;

} // namespace

bool ModoContasReceber()
{
    return modoContasReceber;
}

void setModoContasReceber(bool receber)
{
    modoContasReceber = receber;
}

bool FormaPagtoUtilizada(db::Database &db, int company, int codigo)
{
    return db
               .scalar(u"SELECT COUNT(*) FROM CX_PARAMLANCTO WHERE COD_EMP = ? AND COD_FPG = ?"_s,
                       {company, codigo})
               .toInt() > 0;
}

ChecagemFormaPagto ValidaCampos(db::Database &db, int company, const FormaPagto &f)
{
    if (f.descricao.trimmed().isEmpty())
        return recusa(u"Informe a Descrição"_s, 0);
    if (f.cheque.trimmed().isEmpty())
        return recusa(u"Informe a Leitura CMC7"_s, 0);
    if (f.fluxoCaixa.trimmed().isEmpty())
        return recusa(u"Informe se Considera no Fluxo de Caixa"_s, 0);
    if (f.transfereFiliais) {
        if (f.filialDestino.isNull() || f.filialDestino.toInt() == 0)
            return recusa(u"Informe a filial de destino para transferência!"_s, 0);
        if (f.codigoFilialDestino.isNull() || f.codigoFilialDestino.toString().trimmed().isEmpty())
            return recusa(u"Informe o código da filial no destino da transferência!"_s, 0);
    }
    if (f.modalidadePdv == 7) {
        try {
            const int outras =
                db.scalar(u"SELECT COUNT(*) FROM PV_FPG WHERE COD_EMP = ? AND MOD_PAGTO_PDV = 7"
                          " AND COD_FPG <> ?"_s,
                          {company, f.codigo})
                    .toInt();
            if (outras > 0)
                return recusa(u"Já existe uma forma de pagamento vinculada a troca!"_s, 1);
        } catch (const std::exception &e) {
            return recusa(u"ERRO ao validar forma de pagamento vinculada a TROCA para o Zorbel!\n"
                          "Msg.Original: "_s +
                              db::originalMessage(e),
                          1, true);
        }
    }
    if (f.modalidadePdv == 6) {
        if (f.credenciadora.isNull() || f.credenciadora.toInt() == 0)
            return recusa(u"Informe a credenciadora para o pagamento em Cartão PoS!"_s, 1);
        try {
            const bool nfce =
                db.scalar(u"SELECT COUNT(*) FROM PV_CAIXAS WHERE COD_EMP = ? AND"
                          " COALESCE(TIPO_EMISSAO, 0) = 2 AND COALESCE(ATIVO, 'N') = 'S'"_s,
                          {company})
                    .toInt() > 0;
            if (nfce && f.bandeiraNfce.trimmed().isEmpty())
                return recusa(
                    u"Informe a bandeira do cartão (NFC-e) para o pagamento em Cartão PoS!"_s, 1);
        } catch (const std::exception &e) {
            return recusa(u"ERRO ao pesquisar Caixas com emissão NFC-e!\nMsg.Original: "_s +
                              db::originalMessage(e),
                          1, true);
        }
    }
    return {};
}

int GravaFormaPagto(db::Database &db, int company, FormaPagto f)
{
    const ChecagemFormaPagto c = ValidaCampos(db, company, f);
    if (!c.ok())
        throw Error(c.mensagem);
    db::Transaction tx(db);
    const bool novo = f.codigo == 0;
    if (!novo && FormaPagtoUtilizada(db, company, f.codigo))
        throw Error(u"Alteração não permitida! Forma de Pagamento já utilizada."_s);
    if (novo)
        f.codigo = app::ProximoCodigo(db, u"COD_FPG"_s, u"PV_FPG"_s);
    const QVariantList valores{texto(f.descricao),
                               f.desconto,
                               sn(f.geraCr),
                               sn(f.obs),
                               f.cheque.trimmed(),
                               f.fluxoCaixa.trimmed(),
                               texto(f.codIntCtb),
                               texto(f.descricaoIntCtb),
                               sn(f.transfereFiliais),
                               f.transfereFiliais ? f.filialDestino : QVariant(),
                               f.transfereFiliais ? f.codigoFilialDestino : QVariant(),
                               f.portadorPreferencial,
                               f.credenciadora,
                               f.modalidadePdv,
                               f.tipoOperacaoCartao,
                               texto(f.codIntStarit),
                               texto(f.bandeiraNfce)};
    const QString colunas = u"DESCRICAO, DESCONTO, GERA_CR, OBS, CHEQUE, CONSFLXCXA, COD_INTCTB,"
                            " DESCRICAO_INTCTB, HAB_TRANSF_FILIAIS, FILIAL_DESTINO_TRANSF,"
                            " COD_INT_FILIAL_DESTINO_TRANSF, COD_PORT_PREF, COD_CRED,"
                            " MOD_PAGTO_PDV, TIPO_OPERACAO_CARTAO, COD_INT_STARIT,"
                            " COD_BANDEIRA_CARTAO_NFCE"_s;
    if (novo) {
        QVariantList params{company, f.codigo};
        params += valores;
        db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, "_s + colunas +
                    u") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                params);
    } else {
        QString sets;
        for (const QString &c : colunas.split(u','))
            sets += (sets.isEmpty() ? QString() : u", "_s) + c.trimmed() + u" = ?"_s;
        QVariantList params = valores;
        params << company << f.codigo;
        db.exec(u"UPDATE PV_FPG SET "_s + sets + u" WHERE COD_EMP = ? AND COD_FPG = ?"_s, params);
    }
    tx.commit();
    return f.codigo;
}

void ExcluiFormaPagto(db::Database &db, int company, int codigo)
{
    db::Transaction tx(db);
    if (FormaPagtoUtilizada(db, company, codigo))
        throw Error(u"Exclusão não permitida! Forma de Pagamento já utilizada."_s);
    db.exec(u"DELETE FROM PV_FPG WHERE COD_EMP = ? AND COD_FPG = ?"_s, {company, codigo});
    tx.commit();
}

bool PortadorTemSenha(db::Database &db, int company, int bearer)
{
    return !senhaPortador(db, company, bearer).isEmpty();
}

bool SenhaPortadorConfere(db::Database &db, app::ReleasePasswordCheck &check, int company,
                          int bearer, const QString &typed)
{
    if (!PortadorTemSenha(db, company, bearer))
        return true;
    const QString key = u"CX_PORTADOR/%1/%2"_s.arg(company).arg(bearer);
    return check.check(
               db, key, [&] { return senhaPortador(db, company, bearer); }, typed,
               u"Portador %1"_s.arg(bearer)) == app::ResultadoLiberacao::Concedida;
}

} // namespace tarvo::receivables
