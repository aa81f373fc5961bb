#include "shell/demo_logistics_data.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "logistics/designs_etiqueta.h"
#include "logistics/regras/cadastros_logistica.h"
#include "logistics/regras/layouts_etiqueta.h"

namespace tarvo::shell {

using namespace Qt::StringLiterals;

namespace {

void abreCadastro(db::Dataset &d, const QString &tabela, int company)
{
    d.setSql(u"SELECT * FROM %1 WHERE COD_EMP = :COD_EMP"_s.arg(tabela));
    d.ParamByName(u"COD_EMP"_s).SetValue(company);
    d.setUpdateTable(tabela);
    d.Open();
}

void exige(const logistics::RecusaCadastro &r)
{
    if (!r.aceita())
        throw Error(r.mensagem);
}

// The row checked and saved as its register window saves it; its new code.
int grava(db::Database &db, db::Dataset &d, const logistics::CadastroLogistica &cadastro)
{
    db::Transaction tx(db);
    logistics::AntesDeGravarCadastro(db, cadastro, d, true);
    const int codigo = d.FieldByName(cadastro.colunaCodigo).AsInteger();
    d.Post();
    tx.commit();
    return codigo;
}

// The registers check the signed-in user's rights again: the demo saves as its user.
class ComoUsuario {
public:
    explicit ComoUsuario(const UsuarioDemo &who)
    {
        db::TRyApplicationContext::GetUserData(anterior_);
        db::TRyApplicationContextUserData u = anterior_;
        u.userCode = who.user;
        u.companyCode = who.company;
        u.name = who.name;
        u.nickname = who.nickname;
        db::TRyApplicationContext::SetUserData(u);
    }
    ~ComoUsuario() { db::TRyApplicationContext::SetUserData(anterior_); }
    ComoUsuario(const ComoUsuario &) = delete;
    ComoUsuario &operator=(const ComoUsuario &) = delete;

private:
    db::TRyApplicationContextUserData anterior_;
};

} // namespace

void PreencheLogisticaDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const ComoUsuario como(who);
    db::Dataset motorista(db);
    abreCadastro(motorista, u"LG_MOTORISTA"_s, who.company);
    motorista.Append();
    const auto m = [&motorista](const char *campo, const QVariant &valor) {
        motorista.FieldByName(QLatin1String(campo)).SetValue(valor);
    };
    m("COD_EMP", who.company);
    m("NOME", logistics::NomeMotoristaGravado(u"CARLOS MOTORISTA DEMO"_s));
    m("CPF", u"12345678909"_s);
    m("CNH", u"01234567890"_s);
    m("DT_VALIDADE_CNH", QDateTime(QDate::currentDate().addYears(3), QTime(0, 0)));
    m("ENDERECO", u"RUA DAS FLORES DEMO"_s);
    m("NUMERO", u"100"_s);
    m("BAIRRO", u"CENTRO"_s);
    m("UF", u"SP"_s);
    exige(logistics::VerificaMotorista(motorista));
    exige(logistics::VerificaCPFMotorista(motorista));
    const int codMot = grava(db, motorista, logistics::CadastroMotorista());

    db::Dataset veiculo(db);
    abreCadastro(veiculo, u"LG_VEICULO"_s, who.company);
    veiculo.Append();
    const auto v = [&veiculo](const char *campo, const QVariant &valor) {
        veiculo.FieldByName(QLatin1String(campo)).SetValue(valor);
    };
    v("COD_EMP", who.company);
    v("MODELO", u"CAMINHAO BAU DEMO"_s);
    v("PLACA", u"DEM1A23"_s);
    v("COD_MOTPDR", codMot);
    v("CAPAC_KG", 8000);
    v("CAPAC_CUBADO", 40);
    v("RENAVAM", u"12345678901"_s);
    v("TARA", 6500);
    v("CAPAC_M3", 40);
    v("TIPO_RODADO", u"03"_s);
    v("TIPO_CARROCERIA", u"02"_s);
    v("UF_LICENCIAMENTO", u"SP"_s);
    v("VEICULO_TERCEIROS", u"N"_s);
    v("RNTRC", u"1234567"_s);
    exige(logistics::VerificaVeiculo(veiculo));
    grava(db, veiculo, logistics::CadastroVeiculo());

    // A custom product label of the first branch, designed as the report's own.
    logistics::LayoutEtiqueta layout;
    layout.codDiv = db.scalar(u"SELECT MIN(COD_DIV) FROM TDIVISAO WHERE COD_EMP = ?"_s,
                              {who.company});
    layout.nome = u"ETIQUETA PRODUTO DEMO"_s;
    layout.tipo = int(logistics::TipoEtiqueta::Personalizada);
    const commercial::Recusa recusa = logistics::GravaLayoutEtiqueta(db, layout);
    if (!recusa.aceita())
        throw Error(recusa.mensagem);
    logistics::GravaDesignLayoutEtiqueta(
        db, layout.codLayout,
        logistics::TextoDesignEtiqueta(
            logistics::DesignPadraoEtiqueta(logistics::RelatorioEtiqueta::Prod), layout.tipo));
}

} // namespace tarvo::shell
