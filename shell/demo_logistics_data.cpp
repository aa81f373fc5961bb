#include "shell/demo_logistics_data.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "invoicing/transp_register.h"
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

// The carrier of the loads the demo sends with someone else's truck, through the carriers
// register's checks and save.
void salvaTransportadora(db::Database &db, const UsuarioDemo &who)
{
    QVariantMap t{{u"RAZAO_SOCIAL"_s, u"TRANSPORTES RAPIDO FICTICIA LTDA"_s},
                  {u"ENDERECO"_s, u"RODOVIA DAS CARGAS DEMO"_s},
                  {u"NUMERO"_s, u"900"_s},
                  {u"BAIRRO"_s, u"DISTRITO INDUSTRIAL"_s},
                  {u"CIDADE"_s, u"SÃO PAULO"_s},
                  {u"UF"_s, u"SP"_s},
                  {u"CEP"_s, u"01001000"_s},
                  {u"TELEFONE"_s, u"1130002000"_s},
                  {u"IE"_s, u"123456785028"_s},
                  {u"PLACA"_s, u"TRP2B34"_s},
                  {u"UF_PLACA"_s, u"SP"_s},
                  {u"RNTC"_s, u"7654321"_s}};
    const invoicing::DocumentoTransportadora documento =
        invoicing::ValidaDocumentoTransportadora(u"88999000000198"_s);
    if (!documento.mensagem.isEmpty())
        throw Error(documento.mensagem);
    t[u"CNPJ"_s] = documento.digitos;
    t[u"PESSOA_FJ"_s] = documento.pessoaFJ;
    if (const invoicing::RecusaRegistro r = invoicing::ValidaTransportadora(t); !r.vazia())
        throw Error(r.mensagem);
    invoicing::GravaTransportadora(db, who.company, t);
}

} // namespace

int SalvaItinerarioDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const ComoUsuario como(who);
    db::Dataset itinerario(db);
    abreCadastro(itinerario, u"LG_ITINERARIO"_s, who.company);
    itinerario.Append();
    itinerario.FieldByName(u"COD_EMP"_s).SetValue(who.company);
    itinerario.FieldByName(u"ITNDES"_s).SetValue(u"ROTA CENTRO DEMO"_s);
    itinerario.FieldByName(u"ITNOBS"_s).SetValue(u"Clientes da demonstração"_s);
    // Delivered on weekdays.
    for (const char *dia : {"SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA"})
        itinerario.FieldByName(QLatin1String(dia)).SetValue(u"S"_s);
    for (const char *dia : {"SABADO", "DOMINGO"})
        itinerario.FieldByName(QLatin1String(dia)).SetValue(u"N"_s);
    const bool porFilial = logistics::ItinerarioPorFilial(db);
    if (porFilial)
        itinerario.FieldByName(u"COD_DIV"_s).SetValue(1);
    exige(logistics::VerificaItinerario(itinerario, porFilial));
    return grava(db, itinerario, logistics::CadastroItinerario());
}

void PreencheLogisticaDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const ComoUsuario como(who);
    salvaTransportadora(db, who);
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

    // The load's sheet in the layout with its weights, its value and its deliveries.
    db.exec(u"UPDATE TPARAMETROS SET TIPO_IMP_ROM = '7' WHERE COD_EMP = ?"_s, {who.company});

    // The occurrence a load's documents are conferred with when it comes back delivered,
    // checked and numbered as the occurrences register does (codes unique over the table).
    db::Dataset ocorrencia(db);
    abreCadastro(ocorrencia, u"LG_OCORRENCIAROMANEIO"_s, who.company);
    ocorrencia.Append();
    const auto o = [&ocorrencia](const char *campo, const QVariant &valor) {
        ocorrencia.FieldByName(QLatin1String(campo)).SetValue(valor);
    };
    o("COD_EMP", who.company);
    o("DESCRICAO", u"ENTREGUE"_s);
    o("ATIVO", u"S"_s);
    o("FLAGPEDVENDA", u"N"_s);
    o("ENTREGUE", u"S"_s);
    {
        db::Transaction tx(db);
        o("COD_ORM", app::ProximoCodigo(db, u"COD_ORM"_s, u"LG_OCORRENCIAROMANEIO"_s));
        ocorrencia.Post();
        tx.commit();
    }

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
