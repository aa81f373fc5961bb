#include "commercial/cidades.h"

#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"

namespace tarvo::commercial {

QString rotinaCidades()
{
    return QStringLiteral("Cidades");
}

Recusa VerificaCidade(const db::Dataset &cidade)
{
    const db::Field *f = cidade.FindField(QStringLiteral("DESCRICAO"));
    if (!f || f->IsNull() || f->AsString().trimmed().isEmpty())
        return {QStringLiteral("Informe a descrição"), QStringLiteral("DESCRICAO")};
    return {};
}

void GravaCidade(db::Database &db, db::Dataset &cidade, int company, int user)
{
    const bool inserindo = cidade.State() == db::DatasetState::Insert;
    app::exigeDireitoRotina(db, company, user, app::sistemaPrincipal(), rotinaCidades(),
                            inserindo ? app::Direito::Incluir : app::Direito::Alterar);
    const std::shared_ptr<const db::Dataset::Image> imagem = cidade.TakeImage();
    try {
        db::Transaction tx(db);
        if (inserindo)
            cidade.FieldByName(QStringLiteral("COD_CID"))
                .SetValue(
                    app::ProximoCodigo(db, QStringLiteral("COD_CID"), QStringLiteral("TCIDADES")));
        cidade.Post();
        tx.commit();
    } catch (...) {
        cidade.RestoreImage(*imagem);
        throw;
    }
}

void ExcluiCidade(db::Database &db, db::Dataset &cidade, int company, int user)
{
    app::exigeDireitoRotina(db, company, user, app::sistemaPrincipal(), rotinaCidades(),
                            app::Direito::Excluir);
    db::Transaction tx(db);
    cidade.Delete();
    tx.commit();
}

} // namespace tarvo::commercial
