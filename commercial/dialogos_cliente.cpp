#include "commercial/dialogos_cliente.h"

#include "framework/app/rights.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"

namespace tarvo::commercial {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

db::Dataset *clienteEmEdicao = nullptr;

} // namespace

void RegistraClienteEmEdicao(db::Dataset *cliente)
{
    clienteEmEdicao = cliente;
}

db::Dataset *ClienteEmEdicao()
{
    return clienteEmEdicao;
}

bool PodeAlterarHistoricoCredito(db::Database &db, int company, int user)
{
    return app::DireitosPorItemMenu(db, user, company, text("Principal"), 5, 5).alterar;
}

QString HistoricoCreditoCliente(db::Database &db, int company, int customer)
{
    return db
        .scalar(text("SELECT CLIHSTCRED FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                {company, customer})
        .toString();
}

void PreparaRelacionamentoClientes(db::Dataset &relacionamento)
{
    relacionamento.setName(text("adodtsRelacionamentoClientes"));
    relacionamento.setSql(text("SELECT * FROM TCLIENTES_RELACIONAMENTO WHERE COD_EMP = :COD_EMP "
                               "AND COD_CLI = :COD_CLI ORDER BY DATAHORA DESC, COD_MSG DESC"));
    relacionamento.setUpdateTable(text("TCLIENTES_RELACIONAMENTO"));
    relacionamento.SetCachedUpdates(true);
    if (!relacionamento.FindField(text("NOME_USUARIO_POST")))
        relacionamento.addCalculatedText("NOME_USUARIO_POST", 30);
    relacionamento.OnCalcFields = [](db::Dataset &d) {
        const int usuario = d.FieldByName(text("USUARIO")).AsInteger();
        QString autor;
        if (usuario <= 0) {
            autor = d.FieldByName(text("NOME_USUARIO")).AsString().trimmed() + text(" - AFV");
        } else if (db::Database *db = d.database()) {
            const QVariant nome = db->scalar(
                text("SELECT NOME FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                {d.FieldByName(text("COD_EMP")).AsInteger(), usuario});
            if (!nome.isNull())
                autor = nome.toString().trimmed() + text(" - ERP");
        }
        d.FieldByName(text("NOME_USUARIO_POST")).SetValue(autor);
    };
}

QString MontaTextoRelacionamento(db::Dataset &relacionamento)
{
    if (!relacionamento.Active())
        return QString();
    QStringList posts;
    const db::Bookmark onde = relacionamento.GetBookmark();
    for (relacionamento.First(); !relacionamento.Eof(); relacionamento.Next())
        posts << text("Criado por ") +
                     relacionamento.FieldByName(text("NOME_USUARIO_POST")).AsString() +
                     text(" em ") +
                     relacionamento.FieldByName(text("DATAHORA"))
                         .AsDateTime()
                         .toString(text("dd/MM/yyyy HH:mm")) +
                     text("\n") + relacionamento.FieldByName(text("MSG")).AsString();
    if (relacionamento.BookmarkValid(onde))
        relacionamento.GotoBookmark(onde);
    return posts.join(QLatin1Char('\n'));
}

} // namespace tarvo::commercial
